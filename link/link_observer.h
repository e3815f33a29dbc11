#pragma once

#include <cstdint>

#include "frame.h"

// Watches the frames a link writes and the replies its read requests gather, for a tool that
// must show the frame it sent and say which fields the processor actually reported. The pages
// install none. Calls come on the thread that drives the link.
class LinkObserver {
public:
    virtual ~LinkObserver() = default;
    // `sent`: the transport took all 13 bytes.
    virtual void FrameWritten(const CommandFrame& frame, bool sent) = 0;
    // After each read request (sub-code, index) with what came back; `complete`: 13 bytes
    // arrived in time. Called before the reply is decoded.
    virtual void ReplyGathered(uint8_t subCode, uint8_t index, const uint8_t reply[13],
                               bool complete) = 0;
};

// nullptr removes the observer.
void SetLinkObserver(LinkObserver* observer);
LinkObserver* CurrentLinkObserver();
