/*
 * Asks the processor for parts of its state and passes the answers on for decoding. A read throws
 * away stale input, sends one request frame made from a sub-code and an index, gathers the reply
 * and checks it; the state reads then hand it to a Decode function along with the link. The mode,
 * preset and window fields of the link choose which requests are sent and which index they carry,
 * so the order of reads matters. A failed read does not undo what was decoded before it.
 */
#include "readback.h"

#include "catalogue.h"
#include "clock.h"
#include "decode.h"
#include "frame.h"
#include "link_observer.h"
#include "modes.h"
#include "processor_link.h"

namespace {

// High byte first: 0x01 0x2C gives 1 * 256 + 44 = 300.
int Be16(const uint8_t* r) {
    return r[0] * 256 + r[1];
}

bool Accepted(const uint8_t r[kFrameSize], uint8_t subCode) {
    return r[0] == kFrameMarker && r[3] == subCode;
}

// A complete reply with the marker and the echoed sub-code.
bool Read(ProcessorLink& link, uint8_t subCode, uint8_t index, uint8_t r[kFrameSize]) {
    // The length test must come first: callers pass an uninitialised buffer, and a short reply may
    // leave the bytes that Accepted looks at unset.
    return ReadRequest(link, subCode, index, r) && Accepted(r, subCode);
}

}  // namespace

// Success means only that kFrameSize bytes arrived. The marker and the echoed sub-code are left to
// the caller, which is what Read adds.
int ReadRequest(ProcessorLink& link, uint8_t subCode, uint8_t index, uint8_t reply[kFrameSize]) {
    // A reply that came too late for its own request must not answer this one.
    DiscardQueued(link);
    SendBuiltFrame(link, BuildFrame(link.deviceId, kCmdReadState, subCode, index));
    const bool complete = ReceiveReply(link, reply) == kFrameSize;
    // The observer also hears of incomplete replies, and before the marker is checked, so
    // `complete` speaks for the length alone.
    if (LinkObserver* observer = CurrentLinkObserver()) {
        observer->ReplyGathered(subCode, index, reply, complete);
    }
    return complete ? 1 : 0;
}

int StatusRead(ProcessorLink& link) {
    uint8_t r[kFrameSize];
    if (!Read(link, kReadStatus, 0, r)) {
        return 0;
    }
    DecodeStatus(link, r);
    return 1;
}

int PictureRead(ProcessorLink& link) {
    uint8_t r[kFrameSize];
    if (!Read(link, kReadPicture, 0, r)) {
        return 0;
    }
    DecodePicture(link, r);
    // The border reads are extras: their results are dropped, and the call still returns 1 once
    // the picture itself was decoded.
    if (IsSwitcherMode(link.appMode) && link.pipEnabled == 1) {
        LayerBorderRead(link);
    }
    if (IsMultiImageMode(link.appMode)) {
        WindowBorderRead(link);
    }
    return 1;
}

int WindowPairRead(ProcessorLink& link) {
    // Four window slots per preset: preset 2, window 3 asks for index 11. The index fits its byte
    // up to preset 63, where 63 * 4 + 3 = 255.
    const auto index = static_cast<uint8_t>(link.presetIndex * 4 + link.windowIndex);
    uint8_t r[kFrameSize];
    if (!Read(link, kReadInputWindow, index, r)) {
        return 0;
    }
    DecodeInputWindow(link, r);
    if (!Read(link, kReadOutputWindow, index, r)) {
        return 0;
    }
    DecodeOutputWindow(link, r);
    return 1;
}

int MosaicRead(ProcessorLink& link) {
    const auto index = static_cast<uint8_t>(link.presetIndex * 4 + link.windowIndex);
    uint8_t r[kFrameSize];
    if (!Read(link, kReadLedTotalSize, index, r)) {
        return 0;
    }
    DecodeLedTotalSize(link, r);
    if (!Read(link, kReadUnitArea, index, r)) {
        return 0;
    }
    DecodeUnitArea(link, r);
    return 1;
}

int ImageWindowsRead(ProcessorLink& link) {
    const int slots = link.appMode == kThreeImageMode ? 3 : 4;
    uint8_t r[kFrameSize];
    for (int slot = 0; slot < slots; ++slot) {
        // DecodeOutputWindow gets no slot argument, so the slot is put in the link before the
        // call. The old windowIndex is not restored: it ends at the last slot asked for, 3 after a
        // full four-slot pass.
        link.windowIndex = slot;
        if (!Read(link, kReadOutputWindow, static_cast<uint8_t>(link.presetIndex * 4 + slot), r)) {
            return 0;
        }
        DecodeOutputWindow(link, r);
    }
    return 1;
}

int WindowBorderRead(ProcessorLink& link) {
    uint8_t r[kFrameSize];
    if (!Read(link, kReadWindowBorder, static_cast<uint8_t>(link.windowIndex), r)) {
        return 0;
    }
    DecodeWindowBorder(link, r);
    return 1;
}

int LayerBorderRead(ProcessorLink& link) {
    uint8_t r[kFrameSize];
    if (!Read(link, kReadLayerBorder, static_cast<uint8_t>(link.windowIndex), r)) {
        return 0;
    }
    DecodeLayerBorder(link, r);
    return 1;
}

// Status and picture must both succeed, and so must the four layer reads when mode 0 has
// pipEnabled set. The other window and border reads may fail without changing the result of 1.
int FullReadback(ProcessorLink& link) {
    uint8_t r[kFrameSize];
    if (!Read(link, kReadStatus, 0, r)) {
        return 0;
    }
    DecodeStatus(link, r);
    if (!Read(link, kReadPicture, 0, r)) {
        return 0;
    }
    DecodePicture(link, r);

    switch (link.appMode) {
        case 0:
            if (link.pipEnabled == 1) {
                // Layer windows take two indexes per preset, so preset 3 asks for 6 and 7, first
                // for the main layer (slot 0), then for the other (slot 1).
                const auto first = static_cast<uint8_t>(link.presetIndex * 2);
                const uint8_t second = static_cast<uint8_t>(first + 1);
                const struct {
                    uint8_t subCode, index;
                    int slot;
                } layerReads[4] = {{kReadMainLayerWindow, first, 0},
                                   {kReadMainLayerWindow, second, 0},
                                   {kReadPipLayerWindow, first, 1},
                                   {kReadPipLayerWindow, second, 1}};
                for (const auto& read : layerReads) {
                    if (!Read(link, read.subCode, read.index, r)) {
                        return 0;
                    }
                    DecodeLayerWindow(link, read.slot, r);
                }
                LayerBorderRead(link);
            } else {
                // Both selections are reset first, so WindowPairRead asks for index 0 whatever was
                // selected before.
                link.windowIndex = 0;
                link.presetIndex = 0;
                WindowPairRead(link);
            }
            return 1;
        case 1:
        case 2:
        case 3:
            WindowPairRead(link);
            MosaicRead(link);
            return 1;
        case 4:
        case 5:
            // The border goes first because it uses windowIndex as its index, and ImageWindowsRead
            // moves that field.
            WindowBorderRead(link);
            ImageWindowsRead(link);
            return 1;
        default:
            return 1;
    }
}

// Decodes nothing into the link: a whole reply with a non-zero byte 4 counts as ready.
int ReadyProbe(ProcessorLink& link) {
    uint8_t r[kFrameSize];
    if (!ReadRequest(link, kReadStatus, 0, r)) {
        return 0;
    }
    return r[4] != 0 ? 1 : 0;
}

// Takes the same steps as ReadRequest, but sleeps kVersionReplyWaitMs between sending and
// receiving, so the caller is blocked for at least that long. The result comes from bytes 8 and 9.
int VersionRead(ProcessorLink& link) {
    DiscardQueued(link);
    SendBuiltFrame(link, BuildFrame(link.deviceId, kCmdReadState, kReadVersion, 0));
    SleepMs(kVersionReplyWaitMs);
    uint8_t r[kFrameSize];
    const bool complete = ReceiveReply(link, r) == kFrameSize;
    if (LinkObserver* observer = CurrentLinkObserver()) {
        observer->ReplyGathered(kReadVersion, 0, r, complete);
    }
    if (!complete || !Accepted(r, kReadVersion)) {
        return 0;
    }
    return Be16(r + 8);
}
