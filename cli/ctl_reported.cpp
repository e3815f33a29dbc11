/*
 * Watches the traffic on the link and records which fields of the state came from the processor
 * itself. The link calls FrameWritten and ReplyGathered; commands then ask for the known fields,
 * the frames and whether the last reply was complete. The read-back stores the values, and here
 * only flags are kept, so both must agree on which replies count.
 */
#include "ctl_reported.h"

#include "codes.h"
#include "modes.h"
#include "readback.h"

CtlReported::CtlReported() {
    SetLinkObserver(this);
}

// Unregisters, so that the link does not keep a pointer to a destroyed observer.
CtlReported::~CtlReported() {
    SetLinkObserver(nullptr);
}

void CtlReported::Reset() {
    known_ = {};
    frames_.clear();
    writeFailed_ = false;
    framesWritten_ = 0;
    answeringId_ = -1;
    lastComplete_ = false;
    appMode_ = -1;
}

// A frame that could not be sent is kept too. A failed write stays on record until Reset, and
// taking the frames does not clear it.
void CtlReported::FrameWritten(const CommandFrame& frame, bool sent) {
    frames_.push_back(frame);
    ++framesWritten_;
    writeFailed_ = writeFailed_ || !sent;
}

std::vector<CommandFrame> CtlReported::TakeFrames() {
    std::vector<CommandFrame> frames;
    frames.swap(frames_);
    return frames;
}

// Mirrors where the read-back stores each accepted reply (the marker and the echoed
// sub-code, as the read sequences check them).
void CtlReported::ReplyGathered(uint8_t subCode, uint8_t index, const uint8_t r[13],
                                bool complete) {
    // Set before the checks below, so a complete reply that answers another sub-code still counts
    // as complete.
    lastComplete_ = complete;
    if (!complete || r[0] != kFrameMarker || r[3] != subCode) {
        return;
    }
    switch (subCode) {
        case kReadStatus:
            known_.status = true;
            answeringId_ = r[1];
            // Kept for the window layer check below, which depends on the mode; until a status
            // reply arrives it is -1 and matches neither mode.
            appMode_ = r[10];
            // Resolution code 4 and codes beyond the table leave the canvas sizes as they were.
            known_.canvas = known_.canvas || (r[5] < kResolutionCount && r[5] != 4);
            break;
        case kReadPicture:
            known_.picture = true;
            break;
        case kReadMainLayerWindow:
        case kReadPipLayerWindow: {
            // Each pair of indexes shares a group of four entries, with the main layer first and
            // the PIP layer second: index 3 is in group 1, so it marks entry 4 or 5. Bit 7 of byte
            // 4 tells output from input.
            const int entry = index / 2 * 4 + (subCode == kReadMainLayerWindow ? 0 : 1);
            if (entry < 16) {
                ((r[4] & 0x80) ? known_.outputWindow : known_.inputWindow)[entry] = true;
            }
            known_.layerOrder = true;
            break;
        }
        case kReadInputWindow:
            if (index < 16) {
                known_.inputWindow[index] = true;
            }
            break;
        case kReadOutputWindow: {
            if (index < 16) {
                known_.outputWindow[index] = true;
            }
            known_.layerOrder = true;
            // The layer tables hold 24 codes for four images and 6 for three.
            const int code = r[8] >> 3;
            // The code is the top five bits, 0 to 31. In four-image mode 0xB8 gives 23 and counts,
            // while 0xC0 gives 24 and does not. Once set, the flag survives a later code outside
            // the table.
            known_.windowLayer = known_.windowLayer || (appMode_ == kFourImageMode && code < 24) ||
                                 (appMode_ == kThreeImageMode && code < 6);
            break;
        }
        case kReadLedTotalSize:
            known_.ledTotal = true;
            break;
        case kReadUnitArea:
            known_.unitArea = true;
            break;
        case kReadWindowBorder:
            if (r[4] < 4) {
                known_.windowBorder[r[4]] = true;
            }
            break;
        case kReadLayerBorder:
            if (r[4] < 2) {
                known_.layerBorder[r[4]] = true;
            }
            break;
        default:
            break;
    }
}
