#pragma once

// Fixed value tables shared by the pages, the tool and the simulator.

// Input codes of `windowInput` and of the input commands.
enum InputCode {
    kInputSdi = 0,
    kInputHdmi = 1,
    kInputDvi = 2,
    kInputVga = 3,
    kInputV2 = 4,
    kInputV1 = 5,
};
constexpr int kInputCount = 6;
// By input code.
extern const char* const kInputNames[kInputCount];

constexpr int kResolutionCount = 13;
// Output resolution codes 0..12; code 4 is never offered and has no text (nullptr).
extern const char* const kResolutionTexts[kResolutionCount];

constexpr int kAppModeCount = 6;
// The names the simulator and vuz460ctl print, by `appMode` index; the program's own words
// for the operator are in the text table.
extern const char* const kAppModeNames[kAppModeCount];

// The Advanced page's list shows every resolution code but 4; -1 for a value off the list.
int ResolutionCodeFromListPosition(int position);
int ListPositionFromResolutionCode(int code);

// -1 when `text` names no input (names in any case, or a code 0..5).
int ParseInputName(const char* text);

// Safe lookups for values that came from the processor: "" for a code outside the table.
const char* InputName(int code);
const char* ResolutionText(int code);
const char* AppModeName(int index);
