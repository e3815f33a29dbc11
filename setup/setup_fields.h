#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "processor_link.h"

// The configuration a setup file holds, as a JSON object with the record's field names. The
// same object comes from reading a processor, so that the difference is one comparison.
using SetupJson = nlohmann::ordered_json;

enum class SetupKind {
    kNumber,
    kWindow,  // {"width","height","hStart","vStart"} in device values
    kBorder,  // {"enabled","red","green","blue","width"}
};

struct SetupField {
    const char* name;
    SetupKind kind;
    int entries;  // 0: one value; otherwise an array of this many (windows: memory·4 + slot)
    int low;      // numbers only
    int high;
};

// Every field a setup file may hold, in the record's order.
std::span<const SetupField> SetupFields();
const SetupField* FindSetupField(const std::string& name);

// Whether entry `index` of `field` (0 for a single value) is part of the configuration of
// `appMode`; in the switcher the windows, layers and borders depend on `pipEnabled`.
bool SetupFieldApplies(const SetupField& field, int index, int appMode, int pipEnabled);
// Whether the windows of memory M1..M4 (0..3) are a configuration of their own: the switcher
// without picture-in-picture has one picture whatever the memory.
bool SetupMemoriesDiffer(int appMode, int pipEnabled);

// The range a number must lie in, by the rules the pages and vuz460ctl enforce; `allowed`
// says it for a message ("0..100").
bool SetupNumberFits(const SetupField& field, long value, int appMode, int resolution,
                     std::string& allowed);

// "inputWindow[5] (M2 slot 1)", "brightness".
std::string SetupFieldLabel(const SetupField& field, int index);
// A value for people: "75", "1920 x 1080 at 32, 8", "on, RGB 255/0/0, width 3", "not read".
std::string SetupValueText(const SetupJson& value);
// The same, with the names people know for codes: "2 App.M3(3 Mosaic)", "1 HDMI".
std::string SetupValueText(const SetupField& field, const SetupJson& value);

SetupJson SetupWindowJson(const WindowRect& rect);
SetupJson SetupBorderJson(const BorderSetting& border);
WindowRect SetupWindow(const SetupJson& value);
BorderSetting SetupBorder(const SetupJson& value);

// A configuration with every field null, in the fields' order.
SetupJson EmptySetupConfig();
// `config` without the fields that do not apply to its App. Mode (arrays keep their length,
// with null for the entries that do not apply).
SetupJson SetupConfigForMode(const SetupJson& config);
// The value of a field (entry `index` of an array), null when absent.
const SetupJson& SetupValue(const SetupJson& config, const SetupField& field, int index);
