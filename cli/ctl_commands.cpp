/*
 * Holds the table of device commands and the lookups on it. BuildCatalogue ties each name to its
 * arguments, its code, whether it is guarded and what is read back afterwards. The help texts walk
 * the same table, so a new row shows up there without further work. ReadBackAfter settles the
 * read-backs that depend on an argument or on the current mode.
 */
#include "ctl_commands.h"

#include "catalogue.h"
#include "codes.h"
#include "modes.h"
#include "picture_ranges.h"
#include "processor_link.h"

namespace {

// Inputs are counted from 0, hence the highest code is kInputCount - 1.
const CtlArgSpec kInput{"INPUT", 0, kInputCount - 1, nullptr, true};
const CtlArgSpec kSlot{"SLOT", 0, 3};
const CtlArgSpec kLayer{"LAYER", 0, 1};
const CtlArgSpec kPercent{"N", kPictureValueRange.low, kPictureValueRange.high};
const CtlArgSpec kWhich{"WINDOW", 0, 1, "input|output"};
// The order matters beyond the window commands: set-led-total-size takes elements 0 and 1 as its
// width and height.
const CtlArgSpec kDevice16[] = {
    {"W", 0, 65535}, {"H", 0, 65535}, {"HSTART", 0, 65535}, {"VSTART", 0, 65535}};
const CtlArgSpec kBorder[] = {{"ENABLED", 0, 1},
                              {"R", kBorderColourRange.low, kBorderColourRange.high},
                              {"G", kBorderColourRange.low, kBorderColourRange.high},
                              {"B", kBorderColourRange.low, kBorderColourRange.high},
                              {"WIDTH", kBorderWidthRange.low, kBorderWidthRange.high}};

// Appends `count` specs from an array, which must be at least that long. With({kWhich}, kDevice16,
// 4) gives WINDOW, W, H, HSTART, VSTART, so the window choice is value 0 and the width value 1.
std::vector<CtlArgSpec> With(std::vector<CtlArgSpec> first, const CtlArgSpec* more, int count) {
    first.insert(first.end(), more, more + count);
    return first;
}

// Gives the bare true in the table rows a readable name; rows that leave it out are unguarded and
// have no read-back.
constexpr bool kGuarded = true;

// Window arguments come as width, height, hStart, vStart, as the record holds a WindowRect.
std::vector<CtlCommand> BuildCatalogue() {
    return {
        {"set-switch-mode",
         {{"MODE", 0, 1}},
         kCmdSetSwitchMode,
         kGuarded,
         CtlReadBack::kStatusAfterPreselect},
        {"select-input", {kInput}, kCmdSelectInput, kGuarded, CtlReadBack::kStatus},
        {"take", {}, kCmdTake, kGuarded, CtlReadBack::kStatus},
        {"set-transition", {{"TIME", 0, 2}, {"EFFECT", 0, 5}}, kCmdSetTransition},
        {"set-pip", {{"STATE", 0, 1, "off|on"}}, kCmdSetPip, kGuarded, CtlReadBack::kFull},
        {"set-layer-input", {kLayer, kInput}, kCmdSetLayerInput, kGuarded},
        {"set-top-layer", {{"LAYER", 0, 1}}, kCmdSetTopLayer},
        {"set-image-input", {kSlot, kInput}, kCmdSetImageInput, kGuarded},
        {"set-brightness", {kPercent}, kCmdSetBrightness},
        {"set-contrast", {kPercent}, kCmdSetContrast},
        {"set-colour", {kPercent}, kCmdSetColour},
        {"set-output-brightness",
         {{"N", kOutputBrightnessRange.low, kOutputBrightnessRange.high}},
         kCmdSetOutputBrightness},
        {"set-main-layer-window", With({kWhich}, kDevice16, 4), kCmdSetMainLayerWindow},
        {"set-pip-layer-window", With({kWhich}, kDevice16, 4), kCmdSetPipLayerWindow},
        {"select-preset", {{"MEMORY", 0, 3}}, kCmdSelectPreset, kGuarded, CtlReadBack::kFull},
        {"select-output",
         {{"OUTPUT", 0, 3}},
         kCmdSelectOutput,
         !kGuarded,
         CtlReadBack::kFullInMosaic},
        {"set-input-window", With({kSlot}, kDevice16, 4), kCmdSetInputWindow},
        {"set-output-window", With({kSlot}, kDevice16, 4), kCmdSetOutputWindow},
        {"set-led-total-size", {kDevice16[0], kDevice16[1]}, kCmdSetLedTotalSize},
        {"set-unit-area", With({}, kDevice16, 4), kCmdSetUnitArea},
        {"auto-calculate", {}, kCmdAutoCalculate},
        {"vga-auto-adjust", {}, kCmdVgaAutoAdjust, kGuarded},
        {"reset-device", {}, kCmdResetDevice},
        {"set-language", {{"LANGUAGE", 0, 1, "en|zh"}}, kCmdSetLanguage},
        {"set-resolution-and-mode",
         {{"RESOLUTION", 0, 12, nullptr, false, 4}, {"APPMODE", 0, 5}},
         kCmdSetResolutionAndMode},
        {"set-out4-resolution", {{"MODE", 0, 1}}, kCmdSetOut4Resolution},
        {"set-window-border", With({kSlot}, kBorder, 5), kCmdSetWindowBorder},
        {"set-layer-border", With({kLayer}, kBorder, 5), kCmdSetLayerBorder},
    };
}

}  // namespace

// The table is built on the first call and never changed after that, so pointers to its entries
// stay valid while the program runs. C++ also makes that first build happen once if several
// threads arrive together.
const std::vector<CtlCommand>& CtlCatalogue() {
    static const std::vector<CtlCommand> catalogue = BuildCatalogue();
    return catalogue;
}

// Compares the text of the names exactly, including case, and gives null for an unknown name,
// which callers must test for.
const CtlCommand* FindCtlCommand(const std::string& name) {
    for (const CtlCommand& command : CtlCatalogue()) {
        if (name == command.name)
            return &command;
    }
    return nullptr;
}

// Call this before the command changes the record, because select-output is judged by the
// application mode held in `link`.
CtlReadBack ReadBackAfter(const CtlCommand& command, const ProcessorLink& link,
                          const std::vector<int>& values) {
    switch (command.readBack) {
        case CtlReadBack::kStatusAfterPreselect:
            // Needs at least one value. Mode 1 leads to a status read, mode 0 to none.
            return values[0] ? CtlReadBack::kStatus : CtlReadBack::kNone;
        case CtlReadBack::kFullInMosaic:
            return IsMosaicMode(link.appMode) ? CtlReadBack::kFull : CtlReadBack::kNone;
        default:
            // The two conditional kinds are resolved above, so a caller only ever gets kNone,
            // kStatus or kFull.
            return command.readBack;
    }
}
