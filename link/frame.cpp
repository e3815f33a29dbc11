#include "frame.h"

#include <cstring>

#include "clock.h"
#include "link_observer.h"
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
    const int sent =
        link.transport ? link.transport->Write(frame.data(), static_cast<int>(frame.size())) : 0;
    if (LinkObserver* observer = CurrentLinkObserver()) {
        observer->FrameWritten(frame, sent == 13);
    }
    return sent;
}

// One read of at most `missing` bytes, never blocking.
int ReadSome(ProcessorLink& link, uint8_t* buffer, int missing) {
    return link.transport ? link.transport->ReadQueued(buffer, missing) : 0;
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
    if (link.transport) {
        link.transport->DiscardQueued();
    }
}
