/*
 * Describes the setup fields in one table and answers questions about them: which apply in a mode,
 * which numbers are allowed, and how a value is shown, read or stored as JSON. The table drives
 * the loops, while rules that depend on the mode are picked by field name, so renaming a field
 * means changing its Is() tests too. SetupValue is the common way to read a configuration, with
 * null standing for a value that is absent. SetupConfigForMode combines it with SetupFieldApplies
 * to keep only what the mode uses.
 */
#include "setup_fields.h"

#include <cstring>
#include <sstream>

#include "codes.h"
#include "modes.h"

namespace {

using K = SetupKind;

// The ranges the pages and vuz460ctl enforce; layerOrder, out4Mode and transitionEffect
// narrow further by App. Mode or resolution (SetupNumberFits).
constexpr SetupField kFields[] = {
    {"resolution", K::kNumber, 0, 0, 12},       {"appMode", K::kNumber, 0, 0, 5},
    {"out4Mode", K::kNumber, 0, 0, 1},          {"switchMode", K::kNumber, 0, 0, 1},
    {"windowInput", K::kNumber, 4, 0, 5},       {"pipEnabled", K::kNumber, 0, 0, 1},
    {"presetIndex", K::kNumber, 0, 0, 3},       {"brightness", K::kNumber, 0, 0, 100},
    {"layerOrder", K::kNumber, 0, 0, 23},       {"transitionTime", K::kNumber, 0, 0, 2},
    {"transitionEffect", K::kNumber, 0, 1, 5},  {"colour", K::kNumber, 0, 0, 100},
    {"contrast", K::kNumber, 0, 0, 100},        {"outputBrightness", K::kNumber, 0, 0, 32},
    {"ledTotalWidth", K::kNumber, 0, 0, 65535}, {"ledTotalHeight", K::kNumber, 0, 0, 65535},
    {"unitArea", K::kWindow, 16, 0, 0},         {"inputWindow", K::kWindow, 16, 0, 0},
    {"outputWindow", K::kWindow, 16, 0, 0},     {"windowBorder", K::kBorder, 4, 0, 0},
    {"layerBorder", K::kBorder, 2, 0, 0},
};

bool Is(const SetupField& field, const char* name) {
    return std::strcmp(field.name, name) == 0;
}

// Slots of a memory that carry a window: the two layers of the switcher with PIP (its one
// picture without), the outputs of a mosaic, the images of a multi-image mode.
bool WindowSlot(int appMode, int pipEnabled, int index, bool input) {
    // The 16-entry fields hold four memories of four slots, so index 5 is slot 1 of the second
    // memory.
    const int slot = index % 4;
    if (IsSwitcherMode(appMode)) {
        // Without PIP only index 0 counts, not slot 0 of each memory, in line with
        // SetupMemoriesDiffer returning false for that case.
        return pipEnabled ? slot < 2 : index == 0;
    }
    if (IsMosaicMode(appMode)) {
        return slot < MosaicOutputCount(appMode);
    }
    // The Multi-image page places the images on the output; their input windows are not its.
    return !input && slot < ImageCount(appMode);
}

// SetupValue returns a reference, so its "absent" answer needs an object that outlives the call.
const SetupJson kNull = nullptr;

}  // namespace

std::span<const SetupField> SetupFields() {
    return kFields;
}

// Returns null for an unknown name; otherwise the pointer goes into the static table and stays
// valid.
const SetupField* FindSetupField(const std::string& name) {
    for (const SetupField& field : kFields) {
        if (name == field.name) {
            return &field;
        }
    }
    return nullptr;
}

bool SetupMemoriesDiffer(int appMode, int pipEnabled) {
    return !IsSwitcherMode(appMode) || pipEnabled != 0;
}

// Each rule returns at once, and a field without a rule, such as brightness, applies in every
// mode. The index is used as a memory slot (index % 4) for 16-entry fields, but directly as the
// image or input number for the 4-entry ones.
bool SetupFieldApplies(const SetupField& f, int index, int appMode, int pipEnabled) {
    const bool switcher = IsSwitcherMode(appMode);
    const bool mosaic = IsMosaicMode(appMode);
    const bool images = IsMultiImageMode(appMode);
    if (Is(f, "switchMode")) {
        return switcher || mosaic;
    }
    if (Is(f, "transitionTime")) {
        return switcher || images;
    }
    if (Is(f, "transitionEffect") || Is(f, "pipEnabled")) {
        return switcher;
    }
    if (Is(f, "layerOrder")) {
        return (switcher && pipEnabled) || images;
    }
    if (Is(f, "windowInput")) {
        return images ? index < ImageCount(appMode) : index < 2;
    }
    if (Is(f, "ledTotalWidth") || Is(f, "ledTotalHeight")) {
        return mosaic;
    }
    if (Is(f, "unitArea")) {
        return mosaic && index % 4 < MosaicOutputCount(appMode);
    }
    if (Is(f, "inputWindow") || Is(f, "outputWindow")) {
        return WindowSlot(appMode, pipEnabled, index, Is(f, "inputWindow"));
    }
    if (Is(f, "windowBorder")) {
        return images && index < ImageCount(appMode);
    }
    if (Is(f, "layerBorder")) {
        return switcher && pipEnabled;
    }
    return true;
}

// Starts from the table's range and narrows it by mode or resolution. The text in allowed is
// written even when the value fits. For resolution it reads "0..12 except 4", so 4 is refused
// although it lies inside the range.
bool SetupNumberFits(const SetupField& f, long value, int appMode, int resolution,
                     std::string& allowed) {
    int low = f.low;
    int high = f.high;
    // -1 means no exception; the table's lower bounds are 0 or 1, so it cannot exclude a value in
    // range.
    int excluded = -1;
    std::string because;
    if (Is(f, "resolution")) {
        excluded = 4;
    } else if (Is(f, "out4Mode") && !Out4FixedAllowed(appMode)) {
        high = 0;
        because = " (App.M4 and App.M5 use all four outputs)";
    } else if (Is(f, "layerOrder")) {
        high = IsSwitcherMode(appMode) ? 1 : appMode == kFourImageMode ? 23 : 5;
    } else if (Is(f, "transitionEffect") && !WipesAvailable(resolution)) {
        high = 2;
        because = " (no wipes at " + std::string(ResolutionText(resolution)) + ")";
    }
    allowed = std::to_string(low) + ".." + std::to_string(high);
    if (excluded >= 0) {
        allowed += " except " + std::to_string(excluded);
    }
    allowed += because;
    return value >= low && value <= high && value != excluded;
}

std::string SetupFieldLabel(const SetupField& field, int index) {
    if (field.entries == 0) {
        return field.name;
    }
    std::string label = std::string(field.name) + "[" + std::to_string(index) + "]";
    if (field.entries == 16) {
        // Index 14 gives 14 / 4 + 1 = 4 and 14 % 4 = 2, hence "M4 slot 2".
        label += " (M" + std::to_string(index / 4 + 1) + " slot " + std::to_string(index % 4) + ")";
    }
    return label;
}

std::string SetupValueText(const SetupJson& v) {
    if (v.is_null()) {
        return "not read";
    }
    if (v.is_number_integer()) {
        return std::to_string(v.get<long>());
    }
    std::ostringstream s;
    // Windows and borders both have a width, so "hStart" and "red" tell them apart. Absent members
    // show as 0, and other shapes are dumped as JSON.
    if (v.is_object() && v.contains("hStart")) {
        s << v.value("width", 0) << " x " << v.value("height", 0) << " at " << v.value("hStart", 0)
          << ", " << v.value("vStart", 0);
    } else if (v.is_object() && v.contains("red")) {
        s << (v.value("enabled", 0) ? "on" : "off") << ", RGB " << v.value("red", 0) << "/"
          << v.value("green", 0) << "/" << v.value("blue", 0) << ", width " << v.value("width", 0);
    } else {
        s << v.dump();
    }
    return s.str();
}

std::string SetupValueText(const SetupField& field, const SetupJson& value) {
    std::string text = SetupValueText(value);
    if (!value.is_number_integer()) {
        return text;
    }
    const int code = value.get<int>();
    // The name is only an addition: the empty string for other fields leaves the bare number.
    const char* name = Is(field, "appMode")       ? AppModeName(code)
                       : Is(field, "resolution")  ? ResolutionText(code)
                       : Is(field, "windowInput") ? InputName(code)
                                                  : "";
    return *name ? text + " " + name : text;
}

SetupJson SetupWindowJson(const WindowRect& r) {
    return {{"width", r.width}, {"height", r.height}, {"hStart", r.hStart}, {"vStart", r.vStart}};
}

SetupJson SetupBorderJson(const BorderSetting& b) {
    return {{"enabled", b.enabled},
            {"red", b.red},
            {"green", b.green},
            {"blue", b.blue},
            {"width", b.width}};
}

WindowRect SetupWindow(const SetupJson& v) {
    return {v.value("width", 0), v.value("height", 0), v.value("hStart", 0), v.value("vStart", 0)};
}

BorderSetting SetupBorder(const SetupJson& v) {
    // Values must already lie in 0..255, as the cast keeps only the low eight bits: 256 would
    // become 0.
    auto byte = [&](const char* key) { return static_cast<uint8_t>(v.value(key, 0)); };
    return {byte("enabled"), byte("red"), byte("green"), byte("blue"), byte("width")};
}

SetupJson EmptySetupConfig() {
    SetupJson config = SetupJson::object();
    for (const SetupField& field : kFields) {
        // A vector of default-made JSON values is a list of nulls, so array fields start at full
        // length with each entry unread.
        config[field.name] = field.entries == 0 ? SetupJson(nullptr)
                                                : SetupJson(std::vector<SetupJson>(field.entries));
    }
    return config;
}

// Mode and PIP come from the configuration itself and count as 0 when they are not integers. A
// field with no applicable entry is dropped. In a switcher mode without PIP, unitArea disappears
// while inputWindow keeps entry 0.
SetupJson SetupConfigForMode(const SetupJson& config) {
    const SetupJson& mode = SetupValue(config, *FindSetupField("appMode"), 0);
    const SetupJson& pipValue = SetupValue(config, *FindSetupField("pipEnabled"), 0);
    const int appMode = mode.is_number_integer() ? mode.get<int>() : 0;
    const int pip = pipValue.is_number_integer() ? pipValue.get<int>() : 0;
    SetupJson kept = SetupJson::object();
    for (const SetupField& field : kFields) {
        bool any = false;
        for (int i = 0; i < std::max(field.entries, 1); ++i) {
            any = any || SetupFieldApplies(field, i, appMode, pip);
        }
        if (!any) {
            continue;
        }
        if (field.entries == 0) {
            kept[field.name] = SetupValue(config, field, 0);
            continue;
        }
        SetupJson list = SetupJson::array();
        for (int i = 0; i < field.entries; ++i) {
            // Entries that do not apply become null instead of being removed, so the rest keep
            // their index, and DiffSetup skips them when this is the file side.
            list.push_back(SetupFieldApplies(field, i, appMode, pip) ? SetupValue(config, field, i)
                                                                     : kNull);
        }
        kept[field.name] = list;
    }
    return kept;
}

// The result refers into config or to kNull, so config must outlive it. The index must not be
// negative.
const SetupJson& SetupValue(const SetupJson& config, const SetupField& field, int index) {
    auto found = config.find(field.name);
    if (found == config.end()) {
        return kNull;
    }
    if (field.entries == 0) {
        return *found;
    }
    // A list shorter than the table's entry count is accepted; its missing tail reads as null.
    if (!found->is_array() || index >= static_cast<int>(found->size())) {
        return kNull;
    }
    return (*found)[index];
}
