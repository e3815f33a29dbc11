#include "frame.h"

#include <sys/socket.h>
#include <cstring>

#include "clock.h"
#include "processor_link.h"

CommandFrame BuildFrame(int deviceId, uint8_t code, uint8_t b3, uint8_t b4) {
    CommandFrame frame{};
    frame[0] = kFrameMarker;
    frame[1] = static_cast<uint8_t>(deviceId);
    frame[2] = code;
    frame[3] = b3;
    frame[4] = b4;
    frame[12] = kFrameMarker;
    return frame;
}

namespace {

int WriteFrame(ProcessorLink& link, const CommandFrame& frame) {
    if (link.useSerial) {
        return SerialWrite(link.serialPort, frame.data());
    }
    if (link.socketHandle < 0) {
        return 0;
    }
    // A peer that closed the connection must not kill the program with SIGPIPE.
    const ssize_t sent = send(link.socketHandle, frame.data(), frame.size(), MSG_NOSIGNAL);
    return sent > 0 ? 13 : 0;
}

// One read of at most `missing` bytes, never blocking.
int ReadSome(ProcessorLink& link, uint8_t* buffer, int missing) {
    if (link.useSerial) {
        return SerialRead(link.serialPort, buffer, missing);
    }
    if (link.socketHandle < 0) {
        return 0;
    }
    const ssize_t n = recv(link.socketHandle, buffer, missing, MSG_DONTWAIT);
    return n > 0 ? static_cast<int>(n) : 0;
}

}  // namespace

int SendCommand(ProcessorLink& link, uint8_t code, uint8_t b3, uint8_t b4) {
    const int sent = WriteFrame(link, BuildFrame(link.deviceId, code, b3, b4));
    SleepMs(kFramePauseMs);
    return sent;
}

int SendByteSequence(ProcessorLink& link, std::vector<uint8_t> sequence) {
    CommandFrame frame = BuildFrame(link.deviceId, 0);
    // Bytes 2..11 carry the sequence; anything longer would overwrite the end marker.
    const size_t count = sequence.size() < 10 ? sequence.size() : 10;
    std::memcpy(frame.data() + 2, sequence.data(), count);
    const int sent = WriteFrame(link, frame);
    SleepMs(kFramePauseMs);
    return sent;
}

void SendBuiltFrame(ProcessorLink& link, const CommandFrame& frame) {
    WriteFrame(link, frame);
    SleepMs(kFramePauseMs);
}

int ReceiveReply(ProcessorLink& link, uint8_t reply[13]) {
    std::memset(reply, 0, 13);
    int gathered = 0;
    for (int attempt = 0;;) {
        // Both transports gather the same way: a reply split on the way is joined, and bytes
        // beyond the 13 stay queued for whoever reads next.
        const int n = ReadSome(link, reply + gathered, 13 - gathered);
        gathered += n;
        if (gathered == 13) {
            return 13;
        }
        SleepMs(kReplyPollMs);
        if (++attempt == kReplyPolls) {
            return 0;
        }
    }
}

void DiscardQueued(ProcessorLink& link) {
    if (link.useSerial) {
        SerialDiscardInput(link.serialPort);
        return;
    }
    if (link.socketHandle < 0) {
        return;
    }
    uint8_t scratch[256];
    while (recv(link.socketHandle, scratch, sizeof scratch, MSG_DONTWAIT) > 0) {
    }
}
