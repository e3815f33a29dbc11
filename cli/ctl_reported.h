#pragma once

#include <cstdint>
#include <vector>

#include "frame.h"
#include "link_observer.h"

// Which parts of the record hold values the processor reported. The read-back of each App.
// Mode reads only some of the fields; the rest keep whatever they held, and the tool must not
// pass them off as the processor's.
struct CtlKnown {
    bool status = false;  // every field of the status reply
    bool canvas = false;  // the canvas sizes derived from a resolution of the table
    bool picture = false;
    bool layerOrder = false;
    bool windowLayer = false;
    bool ledTotal = false;
    bool unitArea = false;
    bool inputWindow[16] = {};
    bool outputWindow[16] = {};
    bool windowBorder[4] = {};
    bool layerBorder[2] = {};
};

// Installs itself as the link's observer for its lifetime: keeps what was reported, the
// frames written and how the processor answered.
class CtlReported : public LinkObserver {
public:
    CtlReported();
    ~CtlReported() override;
    CtlReported(const CtlReported&) = delete;
    CtlReported& operator=(const CtlReported&) = delete;

    void FrameWritten(const CommandFrame& frame, bool sent) override;
    void ReplyGathered(uint8_t subCode, uint8_t index, const uint8_t reply[13],
                       bool complete) override;

    const CtlKnown& Known() const { return known_; }
    // Forgets everything, as after a new connection.
    void Reset();
    // Before a full read-back: what it does not read again (another App. Mode reads other
    // fields) no longer counts as reported.
    void ForgetFields() { known_ = {}; }

    // Frames written since the last TakeFrames, and whether any write failed.
    std::vector<CommandFrame> TakeFrames();
    bool WriteFailed() const { return writeFailed_; }
    int FramesWritten() const { return framesWritten_; }
    // Whether the last read request got 13 bytes back in time.
    bool LastReplyComplete() const { return lastComplete_; }
    // Byte 1 of the last complete status reply: the ID the processor answers as; -1 before.
    int AnsweringId() const { return answeringId_; }

private:
    CtlKnown known_;
    std::vector<CommandFrame> frames_;
    bool writeFailed_ = false;
    int framesWritten_ = 0;
    int answeringId_ = -1;
    bool lastComplete_ = false;
    int appMode_ = -1;
};
