#include "frame.h"

#include <cstring>

#include "clock.h"
#include "frame_thread_guard.h"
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

// A transport whose other end has gone (or whose write failed) is closed at once: every later
// frame fails at once instead of after the reply polls, and the link counts as not connected,
// so that pages say "open the communication" rather than "busy".
void DropLink(ProcessorLink& link) {
    link.transport->Close();
    link.transport.reset();
    link.connected = 0;
}

int WriteFrame(ProcessorLink& link, const CommandFrame& frame) {
    CheckFrameThread(frame);
    const bool open = link.transport != nullptr;
    const int sent = open ? link.transport->Write(frame.data(), static_cast<int>(frame.size())) : 0;
    if (LinkObserver* observer = CurrentLinkObserver()) {
        observer->FrameWritten(frame, sent == kFrameSize);
    }
    if (open && (sent == 0 || link.transport->HungUp())) {
        DropLink(link);
    }
    return sent;
}

// One read of at most `missing` bytes, never blocking.
int ReadSome(ProcessorLink& link, uint8_t* buffer, int missing) {
    if (!link.transport) {
        return 0;
    }
    const int n = link.transport->ReadQueued(buffer, missing);
    // What had arrived is taken first; a hang-up behind it then ends the link.
    if (link.transport->HungUp()) {
        DropLink(link);
    }
    return n;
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

int ReceiveReply(ProcessorLink& link, uint8_t reply[kFrameSize]) {
    std::memset(reply, 0, kFrameSize);
    int gathered = 0;
    for (int attempt = 0;;) {
        // Both transports gather the same way: a reply split on the way is joined, and bytes
        // beyond the frame stay queued for whoever reads next.
        const int n = ReadSome(link, reply + gathered, kFrameSize - gathered);
        gathered += n;
        if (gathered == kFrameSize) {
            return kFrameSize;
        }
        if (!link.transport) {
            return 0;  // closed, or just lost: nothing more can arrive
        }
        SleepMs(kReplyPollMs);
        if (++attempt == kReplyPolls) {
            return 0;
        }
    }
}

void DiscardQueued(ProcessorLink& link) {
    if (link.transport && !link.transport->DiscardQueued()) {
        DropLink(link);
    }
}
