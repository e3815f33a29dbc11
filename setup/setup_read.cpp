/*
 * Reads a processor's configuration into the JSON form that setup files use. ReadSetup asks for
 * the status and picture values first, because the mode, PIP state and memory in use decide what
 * ReadSetupMemory must ask for. Replies are decoded into the shared ProcessorLink record and
 * copied from there into the configuration, so each copy must happen before a later reply replaces
 * the value. When the other memories are wanted too, each is recalled on the processor, read, and
 * the first one recalled again at the end.
 */
#include "setup_read.h"

#include <algorithm>

#include "catalogue.h"
#include "decode.h"
#include "modes.h"
#include "processor_link.h"
#include "readback.h"
#include "setup_send.h"

namespace {

// Starts from a new reading, so values collected before the failure are not passed on.
SetupReading Failed(SetupReading::Outcome outcome, const std::string& error) {
    SetupReading reading;
    reading.outcome = outcome;
    reading.error = error;
    return reading;
}

std::string NoAnswer(const std::string& what) {
    return "no answer: the processor did not answer the read of " + what;
}

// The record keeps the selection and the layer order of the memory in use; the extra reads
// decode window replies that carry other values.
struct KeptSelection {
    // Saves the selection on construction and puts it back on destruction, which covers every
    // early return. It holds a reference, so the link must outlive it.
    explicit KeptSelection(ProcessorLink& link)
        : link(link),
          presetIndex(link.presetIndex),
          windowIndex(link.windowIndex),
          layerOrder(link.layerOrder) {
        std::copy(link.windowLayer, link.windowLayer + 4, windowLayer);
    }
    ~KeptSelection() {
        link.presetIndex = presetIndex;
        link.windowIndex = windowIndex;
        link.layerOrder = layerOrder;
        std::copy(windowLayer, windowLayer + 4, link.windowLayer);
    }
    ProcessorLink& link;
    int presetIndex, windowIndex, layerOrder;
    int windowLayer[4];
};

}  // namespace

// Tells a caller whether reading all memories involves recalling them. ReadSetup uses the same
// condition, and the two must stay in step.
bool SetupReadRecalls(int appMode, int pipEnabled) {
    return SetupMemoriesDiffer(appMode, pipEnabled);
}

// Reads the windows of one memory into `c`, by one of four routes according to the mode. It
// changes the record's memory and window selection and does not restore them; that is the caller's
// task. False means a read got no answer, and `c` may then be partly filled.
bool ReadSetupMemory(ProcessorLink& link, int memory, SetupJson& c) {
    uint8_t r[13];
    const int base = memory * 4;
    // Set before the decode calls, which receive only the link, a reply and at most a slot, not
    // the memory. The results are then picked up at base + slot.
    link.presetIndex = memory;
    if (IsSwitcherMode(link.appMode) && link.pipEnabled) {
        // Each layer has two consecutive read indexes per memory: M3 (memory 2) uses 4 and 5, once
        // for the main layer and once for the PIP layer.
        const struct {
            uint8_t subCode;
            int index, slot;
        } reads[4] = {{kReadMainLayerWindow, memory * 2, 0},
                      {kReadMainLayerWindow, memory * 2 + 1, 0},
                      {kReadPipLayerWindow, memory * 2, 1},
                      {kReadPipLayerWindow, memory * 2 + 1, 1}};
        for (const auto& read : reads) {
            if (!SetupAsk(link, read.subCode, read.index, r)) {
                return false;
            }
            DecodeLayerWindow(link, read.slot, r);
            // The reply itself says which window it carries: the top bit of byte 4 set means
            // output, clear means input. For the PIP layer of M3 both go to entry 2 * 4 + 1 = 9 of
            // their arrays.
            const int i = base + read.slot;
            (r[4] & 0x80 ? c["outputWindow"][i] : c["inputWindow"][i]) =
                SetupWindowJson(r[4] & 0x80 ? link.outputWindow[i] : link.inputWindow[i]);
        }
        return true;
    }
    if (IsSwitcherMode(link.appMode)) {
        // Without PIP the one picture is read from memory 1, slot 0, as the read-back does.
        link.presetIndex = 0;
        link.windowIndex = 0;
        if (!SetupAsk(link, kReadInputWindow, 0, r)) {
            return false;
        }
        DecodeInputWindow(link, r);
        if (!SetupAsk(link, kReadOutputWindow, 0, r)) {
            return false;
        }
        DecodeOutputWindow(link, r);
        // Entry 0 is filled whatever `memory` was passed, since there is just one picture.
        c["inputWindow"][0] = SetupWindowJson(link.inputWindow[0]);
        c["outputWindow"][0] = SetupWindowJson(link.outputWindow[0]);
        return true;
    }
    if (IsMosaicMode(link.appMode)) {
        // The total size is stored once for the whole configuration. The first memory read fills
        // it, and later calls find it no longer null and skip the request.
        if (c["ledTotalWidth"].is_null()) {
            if (!SetupAsk(link, kReadLedTotalSize, base, r)) {
                return false;
            }
            DecodeLedTotalSize(link, r);
            c["ledTotalWidth"] = link.ledTotalWidth;
            c["ledTotalHeight"] = link.ledTotalHeight;
        }
        for (int output = 0; output < MosaicOutputCount(link.appMode); ++output) {
            // Serves as both the read index and the array entry: output 3 of M2 is 4 + 3 = 7.
            const int i = base + output;
            link.windowIndex = output;
            if (!SetupAsk(link, kReadInputWindow, i, r)) {
                return false;
            }
            DecodeInputWindow(link, r);
            if (!SetupAsk(link, kReadOutputWindow, i, r)) {
                return false;
            }
            DecodeOutputWindow(link, r);
            if (!SetupAsk(link, kReadUnitArea, i, r)) {
                return false;
            }
            DecodeUnitArea(link, r);
            c["inputWindow"][i] = SetupWindowJson(link.inputWindow[i]);
            c["outputWindow"][i] = SetupWindowJson(link.outputWindow[i]);
            // The record has a single unit area, not one per window, so it must be copied before
            // the next output's reply overwrites it.
            c["unitArea"][i] = SetupWindowJson(link.unitArea);
        }
        return true;
    }
    // In the remaining modes only output windows are read, one for each image.
    for (int image = 0; image < ImageCount(link.appMode); ++image) {
        const int i = base + image;
        link.windowIndex = image;
        if (!SetupAsk(link, kReadOutputWindow, i, r)) {
            return false;
        }
        DecodeOutputWindow(link, r);
        c["outputWindow"][i] = SetupWindowJson(link.outputWindow[i]);
    }
    return true;
}

// Without `allMemories` this only asks and selects nothing on the processor, and the windows of
// the other memories are left out. With it, the processor visibly changes memory unless the mode
// has one picture for all.
SetupReading ReadSetup(ProcessorLink& link, bool allMemories, SetupPacing& pacing) {
    uint8_t r[13];
    pacing.Step("status");
    if (!SetupAsk(link, kReadStatus, 0, r)) {
        return Failed(SetupReading::Outcome::kNoAnswer, NoAnswer("the status"));
    }
    DecodeStatus(link, r);
    if (!SetupAsk(link, kReadPicture, 0, r)) {
        return Failed(SetupReading::Outcome::kNoAnswer, NoAnswer("the picture values"));
    }
    DecodePicture(link, r);

    SetupReading reading;
    SetupJson& c = reading.config;
    c["resolution"] = link.resolution;
    c["appMode"] = link.appMode;
    c["out4Mode"] = link.out4Mode;
    c["switchMode"] = link.switchMode;
    for (int i = 0; i < 4; ++i) c["windowInput"][i] = link.windowInput[i];
    c["pipEnabled"] = link.pipEnabled;
    c["presetIndex"] = link.presetIndex;
    c["brightness"] = link.brightness;
    c["transitionTime"] = link.transitionTime;
    c["transitionEffect"] = link.transitionEffect;
    c["colour"] = link.colour;
    c["contrast"] = link.contrast;
    c["outputBrightness"] = link.outputBrightness;

    // Kept aside because ReadSetupMemory overwrites the selection in the record.
    const int inUse = link.presetIndex;
    const bool memories = SetupMemoriesDiffer(link.appMode, link.pipEnabled);
    const int windowIndex = link.windowIndex;
    pacing.Step("windows of M" + std::to_string(inUse + 1));
    const bool windowsRead = ReadSetupMemory(link, memories ? inUse : 0, c);
    // Restored before the result is tested, so a failed read also leaves the record on the memory
    // in use.
    link.presetIndex = inUse;
    link.windowIndex = windowIndex;
    if (!windowsRead) {
        return Failed(SetupReading::Outcome::kNoAnswer, NoAnswer("the windows"));
    }
    // The layer order as the windows of the memory in use reported it.
    c["layerOrder"] = link.layerOrder;
    if (IsSwitcherMode(link.appMode) && link.pipEnabled) {
        for (int layer = 0; layer < 2; ++layer) {
            if (!SetupAsk(link, kReadLayerBorder, layer, r)) {
                return Failed(SetupReading::Outcome::kNoAnswer, NoAnswer("the layer borders"));
            }
            DecodeLayerBorder(link, r);
            c["layerBorder"][layer] = SetupBorderJson(link.layerBorder[layer]);
        }
    }
    for (int image = 0; image < ImageCount(link.appMode); ++image) {
        if (!SetupAsk(link, kReadWindowBorder, image, r)) {
            return Failed(SetupReading::Outcome::kNoAnswer, NoAnswer("the image borders"));
        }
        DecodeWindowBorder(link, r);
        c["windowBorder"][image] = SetupBorderJson(link.windowBorder[image]);
    }
    // With one picture for all memories there is nothing more to fetch, so no recall is sent even
    // if all were asked for.
    if (!allMemories || !memories) {
        return reading;
    }
    // Created after the memory in use has been read, so the layer order it saves is that memory's
    // and not one from a later recall.
    KeptSelection kept(link);
    auto recall = [&](int memory) {
        pacing.Step("recalling M" + std::to_string(memory + 1));
        // The record follows the recall at once, before the command is sent.
        link.presetIndex = memory;
        return SendSetupCommand(link, kCmdSelectPreset, {memory}, pacing);
    };
    for (int memory = 0; memory < 4; ++memory) {
        // Already read above. With M2 in use the recalls are M1, M3, M4 and finally M2 again.
        if (memory == inUse) {
            continue;
        }
        const SetupSent sent = recall(memory);
        // Added only to errors that arise once the recall has gone out, to tell the user which
        // memory is now showing. The busy case leaves it off.
        const std::string left = "; the processor shows M" + std::to_string(memory + 1);
        if (sent == SetupSent::kBusy) {
            // Nothing was sent: the processor is still on the memory recalled before.
            return Failed(SetupReading::Outcome::kBusy, "Device working: the processor is busy; M" +
                                                            std::to_string(memory + 1) +
                                                            " not recalled");
        }
        if (sent == SetupSent::kLost) {
            return Failed(SetupReading::Outcome::kNoAnswer,
                          "the link dropped while recalling M" + std::to_string(memory + 1));
        }
        if (sent == SetupSent::kStopped) {
            return Failed(SetupReading::Outcome::kStopped, "stopped" + left);
        }
        pacing.Step("windows of M" + std::to_string(memory + 1));
        if (!ReadSetupMemory(link, memory, c)) {
            return Failed(SetupReading::Outcome::kNoAnswer, NoAnswer("the windows") + left);
        }
    }
    // Brings the processor back to where it started. If that fails the whole reading is reported
    // as failed, although the windows were read; a lost link is reported as no answer.
    const SetupSent back = recall(inUse);
    if (back != SetupSent::kSent) {
        return Failed(back == SetupSent::kStopped ? SetupReading::Outcome::kStopped
                      : back == SetupSent::kBusy  ? SetupReading::Outcome::kBusy
                                                  : SetupReading::Outcome::kNoAnswer,
                      "M" + std::to_string(inUse + 1) + " could not be recalled again");
    }
    return reading;
}
