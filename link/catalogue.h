#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The command catalogue as data: for every command its code, its parameter layout and the
// wait that follows its frame (after the frame's 200 ms pause). Only 0xFE is answered.

enum CommandCode : uint8_t {
    kCmdSetSwitchMode = 0x00,
    kCmdSelectInput = 0x01,
    kCmdTake = 0x02,
    kCmdSetTransition = 0x03,
    kCmdSetPip = 0x04,
    kCmdSetLayerInput = 0x05,
    kCmdSetTopLayer = 0x06,
    kCmdSetImageInput = 0x07,
    kCmdSetBrightness = 0x08,
    kCmdSetContrast = 0x09,
    kCmdSetColour = 0x0A,
    kCmdSetOutputBrightness = 0x0B,
    kCmdSetMainLayerWindow = 0x0E,
    kCmdSetPipLayerWindow = 0x0F,
    kCmdSelectPreset = 0x10,
    kCmdSelectOutput = 0x11,
    kCmdSetInputWindow = 0x12,
    kCmdSetOutputWindow = 0x13,
    kCmdSetLedTotalSize = 0x14,
    kCmdSetUnitArea = 0x15,
    kCmdAutoCalculate = 0x16,
    kCmdVgaAutoAdjust = 0x17,
    kCmdResetDevice = 0x18,
    kCmdSetLanguage = 0x19,
    kCmdSetResolutionAndMode = 0x1A,
    kCmdSetOut4Resolution = 0x1B,
    kCmdSetWindowBorder = 0x1C,
    kCmdSetLayerBorder = 0x1D,
    kCmdReadState = 0xFE,
};

// How a command's values fill frame bytes 3..11 (bN below is frame byte N); unnamed bytes are
// 0, 16-bit values go high byte first, every value is cut to the bits of its place.
enum class ParamLayout {
    kNone,          // no parameters
    kByte3,         // value -> b3
    kByte4,         // b3 = 0, value -> b4
    kByte3Byte4,    // first value -> b3, second -> b4
    kTimeEffect,    // b3 = 0, transition time -> b4, effect -> b5
    kTargetRect,    // slot or layer -> b3, width, height, hStart, vStart -> b4..b11 (WindowRect)
    kRect,          // b3 = 0, width, height, hStart, vStart -> b4..b11 (WindowRect)
    kSize,          // b3 = 0, width -> b4..b5, height -> b6..b7
    kTargetBorder,  // slot or layer -> b3, enabled, red, green, blue, width -> b4..b8
    kReadRequest,   // sub-code -> b3, index -> b4
};

// What decides the wait after a command.
enum class WaitRule {
    kFixed,           // always `waitMs` (0 = none)
    kPreselectOnly,   // `waitMs` when switching to preselect + TAKE, none for one-key
    kTransitionTime,  // TopLayerWaitMs
    kPresetRecall,    // PresetRecallWaitMs
    kOutputSelect,    // OutputSelectWaitMs
};

struct CommandSpec {
    CommandCode code;
    const char* name;  // the name the pages and the documentation use, "SelectInput"
    ParamLayout layout;
    int waitMs;
    WaitRule waitRule;
};

// Every command, in code order.
std::span<const CommandSpec> CommandCatalogue();
// The catalogue entry of `code`, nullptr for a code the processor does not know.
const CommandSpec* FindCommand(uint8_t code);
// How many values `layout` takes.
int ParamCount(ParamLayout layout);
// The byte sequence for the byte-sequence sender: the code, then `values` laid out as the
// entry says (missing values count as 0).
std::vector<uint8_t> CommandBytes(const CommandSpec& command, const std::vector<int>& values);

// The fixed wait of `code` in ms (the wait its page's worker sleeps and its progress dialog
// counts down); 0 for commands without one.
int FixedWaitMs(uint8_t code);
// SetSwitchMode: 2000 ms when switching to preselect + TAKE (mode 1), none for one-key.
int SwitchModeWaitMs(int mode);
// SetTopLayer and, in the multi-image modes, SelectOutput: the transition time in ms.
int TopLayerWaitMs(int transitionTime);
// SelectPreset: 500 ms in the mosaic modes, the transition time + 1 s in the multi-image
// modes, the transition time + 500 ms in the switcher.
int PresetRecallWaitMs(int appMode, int transitionTime);
// SelectOutput: the mosaic modes wait as for a memory recall; the multi-image modes wait the
// transition time, except for slot 3 of the three-image mode, which raises nothing.
int OutputSelectWaitMs(int appMode, int transitionTime, int slot);
// The wait after `code` was sent with `values`, by its rule, in `appMode` with
// `transitionTime` as the read-back left them.
int CommandWaitMs(uint8_t code, const std::vector<int>& values, int appMode, int transitionTime);
