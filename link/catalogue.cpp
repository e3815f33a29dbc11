/*
 * Holds one table row per command and derives from it both the bytes to send and the time to wait
 * afterwards. FindCommand turns a code into its row; CommandBytes then follows the row's layout,
 * and CommandWaitMs follows its wait rule, passing the computed cases to the smaller wait
 * functions. Nothing here changes at run time, so the application mode and transition time come
 * from the caller on each call. A new layout needs a case in both ParamCount and CommandBytes, and
 * a new wait rule one in CommandWaitMs.
 */
#include "catalogue.h"

#include "modes.h"

namespace {

using L = ParamLayout;
using W = WaitRule;

// The waits are how long the processor needs after each command before the next one: the
// protocol is paced by time, not by acknowledgement.
constexpr CommandSpec kCatalogue[] = {
    {kCmdSetSwitchMode, "SetSwitchMode", L::kByte3, 2000, W::kPreselectOnly},
    {kCmdSelectInput, "SelectInput", L::kByte4, 5000, W::kFixed},
    {kCmdTake, "Take", L::kNone, 2000, W::kFixed},
    {kCmdSetTransition, "SetTransition", L::kTimeEffect, 0, W::kFixed},
    {kCmdSetPip, "SetPip", L::kByte4, 8000, W::kFixed},
    {kCmdSetLayerInput, "SetLayerInput", L::kByte3Byte4, 5000, W::kFixed},
    {kCmdSetTopLayer, "SetTopLayer", L::kByte4, 0, W::kTransitionTime},
    {kCmdSetImageInput, "SetImageInput", L::kByte3Byte4, 5000, W::kFixed},
    {kCmdSetBrightness, "SetBrightness", L::kByte4, 0, W::kFixed},
    {kCmdSetContrast, "SetContrast", L::kByte4, 0, W::kFixed},
    {kCmdSetColour, "SetColour", L::kByte4, 0, W::kFixed},
    {kCmdSetOutputBrightness, "SetOutputBrightness", L::kByte3, 0, W::kFixed},
    {kCmdSetMainLayerWindow, "SetMainLayerWindow", L::kTargetRect, 0, W::kFixed},
    {kCmdSetPipLayerWindow, "SetPipLayerWindow", L::kTargetRect, 0, W::kFixed},
    {kCmdSelectPreset, "SelectPreset", L::kByte3, 0, W::kPresetRecall},
    {kCmdSelectOutput, "SelectOutput", L::kByte4, 0, W::kOutputSelect},
    {kCmdSetInputWindow, "SetInputWindow", L::kTargetRect, 0, W::kFixed},
    {kCmdSetOutputWindow, "SetOutputWindow", L::kTargetRect, 0, W::kFixed},
    {kCmdSetLedTotalSize, "SetLedTotalSize", L::kSize, 0, W::kFixed},
    {kCmdSetUnitArea, "SetUnitArea", L::kRect, 0, W::kFixed},
    {kCmdAutoCalculate, "AutoCalculate", L::kNone, 0, W::kFixed},
    {kCmdVgaAutoAdjust, "VgaAutoAdjust", L::kNone, 60000, W::kFixed},
    {kCmdResetDevice, "ResetDevice", L::kNone, 30000, W::kFixed},
    {kCmdSetLanguage, "SetLanguage", L::kByte3, 0, W::kFixed},
    {kCmdSetResolutionAndMode, "SetResolutionAndMode", L::kByte3Byte4, 30000, W::kFixed},
    {kCmdSetOut4Resolution, "SetOut4Resolution", L::kByte3, 0, W::kFixed},
    {kCmdSetWindowBorder, "SetWindowBorder", L::kTargetBorder, 0, W::kFixed},
    {kCmdSetLayerBorder, "SetLayerBorder", L::kTargetBorder, 0, W::kFixed},
    {kCmdReadState, "ReadState", L::kReadRequest, 0, W::kFixed},
};

// A memory recall on the Mosaic page waits only for the processor to load the windows.
constexpr int kMosaicRecallWaitMs = 500;

// Keeps the low eight bits without a range check: 300 becomes 44 and -1 becomes 255.
uint8_t Byte(int value) {
    return static_cast<uint8_t>(value);
}

// High byte first: 1920 is 0x0780 and goes out as 07 80. Bits above the sixteenth are lost.
void AppendBe16(std::vector<uint8_t>& bytes, int value) {
    bytes.push_back(Byte(value >> 8));
    bytes.push_back(Byte(value));
}

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run, as do the row
// pointers from FindCommand.
std::span<const CommandSpec> CommandCatalogue() {
    return kCatalogue;
}

const CommandSpec* FindCommand(uint8_t code) {
    for (const CommandSpec& command : kCatalogue) {
        if (command.code == code) {
            return &command;
        }
    }
    return nullptr;
}

int ParamCount(ParamLayout layout) {
    // There is no default label, so a compiler that checks enum switches can point out a layout
    // without a case. The return after the switch serves only values outside the enum.
    switch (layout) {
        case L::kNone:
            return 0;
        case L::kByte3:
        case L::kByte4:
            return 1;
        case L::kByte3Byte4:
        case L::kTimeEffect:
        case L::kSize:
        case L::kReadRequest:
            return 2;
        case L::kRect:
            return 4;
        case L::kTargetRect:
            return 5;
        case L::kTargetBorder:
            return 6;
    }
    return 0;
}

std::vector<uint8_t> CommandBytes(const CommandSpec& command, const std::vector<int>& values) {
    // Reads past the end of `values` give 0, so a short list still yields a sequence of full
    // length; values beyond the layout's count are ignored.
    auto v = [&](size_t i) { return i < values.size() ? values[i] : 0; };
    // A WindowRect's values come as width, height, hStart, vStart; the wire wants hStart,
    // width, vStart, height.
    auto appendRect = [&](std::vector<uint8_t>& bytes, size_t at) {
        // `at` is the index of the width, which is 1 when a target comes first. Width 1920, height
        // 1080, hStart 0 and vStart 10 become 00 00 07 80 00 0A 04 38.
        AppendBe16(bytes, v(at + 2));
        AppendBe16(bytes, v(at));
        AppendBe16(bytes, v(at + 3));
        AppendBe16(bytes, v(at + 1));
    };
    // The code is element 0 and element 1 lands in frame byte b3, so layouts whose values start at
    // b4 must push a zero first. The longest layout, a target with a rectangle, gives ten bytes.
    std::vector<uint8_t> bytes{command.code};
    switch (command.layout) {
        case L::kNone:
            break;
        case L::kByte3:
            bytes.push_back(Byte(v(0)));
            break;
        case L::kByte4:
            bytes.push_back(0);
            bytes.push_back(Byte(v(0)));
            break;
        case L::kByte3Byte4:
        case L::kReadRequest:
            bytes.push_back(Byte(v(0)));
            bytes.push_back(Byte(v(1)));
            break;
        case L::kTimeEffect:
            bytes.push_back(0);
            bytes.push_back(Byte(v(0)));
            bytes.push_back(Byte(v(1)));
            break;
        case L::kTargetRect:
            bytes.push_back(Byte(v(0)));
            appendRect(bytes, 1);
            break;
        case L::kRect:
            bytes.push_back(0);
            appendRect(bytes, 0);
            break;
        case L::kSize:
            bytes.push_back(0);
            AppendBe16(bytes, v(0));
            AppendBe16(bytes, v(1));
            break;
        case L::kTargetBorder:
            for (size_t i = 0; i < 6; ++i) {
                bytes.push_back(Byte(v(i)));
            }
            break;
    }
    return bytes;
}

int FixedWaitMs(uint8_t code) {
    const CommandSpec* command = FindCommand(code);
    // The wait rule is not consulted: SetSwitchMode gives 2000 here whatever the mode, and
    // commands with a computed wait give 0 because their rows hold 0.
    return command != nullptr ? command->waitMs : 0;
}

int SwitchModeWaitMs(int mode) {
    return mode != 0 ? FixedWaitMs(kCmdSetSwitchMode) : 0;
}

int TopLayerWaitMs(int transitionTime) {
    // The transition time is in seconds, so 3 gives 3000 ms; zero and negative times give no wait.
    return transitionTime > 0 ? transitionTime * 1000 : 0;
}

int PresetRecallWaitMs(int appMode, int transitionTime) {
    // The mosaic test comes first because that wait ignores the transition time. With a transition
    // time of 2 the results are 500 ms for mosaic, 3000 ms for multi-image and 2500 ms otherwise.
    if (IsMosaicMode(appMode)) {
        return kMosaicRecallWaitMs;
    }
    if (IsMultiImageMode(appMode)) {
        return (transitionTime + 1) * 1000;
    }
    return transitionTime * 1000 + 500;
}

int OutputSelectWaitMs(int appMode, int transitionTime, int slot) {
    if (IsMosaicMode(appMode)) {
        return PresetRecallWaitMs(appMode, transitionTime);
    }
    // Slots count from 0, so with three images slots 0 to 2 wait for the transition and slot 3
    // falls through to no wait.
    if (IsMultiImageMode(appMode) && slot < ImageCount(appMode)) {
        return TopLayerWaitMs(transitionTime);
    }
    return 0;
}

int CommandWaitMs(uint8_t code, const std::vector<int>& values, int appMode, int transitionTime) {
    const CommandSpec* command = FindCommand(code);
    if (command == nullptr) {
        return 0;
    }
    // The first value is the mode for SetSwitchMode and the slot for SelectOutput, the two rules
    // that use it. An empty list counts as 0, matching the missing values in CommandBytes.
    const int first = values.empty() ? 0 : values[0];
    switch (command->waitRule) {
        case W::kFixed:
            return command->waitMs;
        case W::kPreselectOnly:
            return SwitchModeWaitMs(first);
        case W::kTransitionTime:
            return TopLayerWaitMs(transitionTime);
        case W::kPresetRecall:
            return PresetRecallWaitMs(appMode, transitionTime);
        case W::kOutputSelect:
            return OutputSelectWaitMs(appMode, transitionTime, first);
    }
    return 0;
}
