#pragma once

#include <atomic>
#include <cstddef>

#include "link_observer.h"

// Counts the frames the link's transport took, for the lifetime of the guard. A frame crosses
// to the simulator on a thread of the simulator's own: a test that knows how many were sent
// waits for exactly those to arrive instead of guessing how long they take.
class SentFrames : public LinkObserver {
public:
    SentFrames() { SetLinkObserver(this); }
    ~SentFrames() override { SetLinkObserver(nullptr); }
    SentFrames(const SentFrames&) = delete;
    SentFrames& operator=(const SentFrames&) = delete;

    void FrameWritten(const CommandFrame&, bool sent) override {
        if (sent) {
            ++count_;
        }
    }
    void ReplyGathered(uint8_t, uint8_t, const uint8_t[13], bool) override {}

    size_t Count() const { return count_.load(); }

private:
    std::atomic<size_t> count_{0};
};
