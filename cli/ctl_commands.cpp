#include "ctl_commands.h"

#include "commands.h"
#include "processor_link.h"

namespace {

using Values = std::vector<int>;

const CtlArgSpec kInput{"INPUT", 0, 5, nullptr, true};
const CtlArgSpec kSlot{"SLOT", 0, 3};
const CtlArgSpec kLayer{"LAYER", 0, 1};
const CtlArgSpec kPercent{"N", 0, 100};
const CtlArgSpec kWhich{"WINDOW", 0, 1, "input|output"};
const CtlArgSpec kDevice16[] = {
    {"W", 0, 65535}, {"H", 0, 65535}, {"HSTART", 0, 65535}, {"VSTART", 0, 65535}};
const CtlArgSpec kBorder[] = {
    {"ENABLED", 0, 1}, {"R", 0, 255}, {"G", 0, 255}, {"B", 0, 255}, {"WIDTH", 0, 10}};

std::vector<CtlArgSpec> With(std::vector<CtlArgSpec> first, const CtlArgSpec* more, int count) {
    first.insert(first.end(), more, more + count);
    return first;
}

// Values from `at` on as width, height, hStart, vStart.
WindowRect Rect(const Values& v, size_t at) {
    return {v[at], v[at + 1], v[at + 2], v[at + 3]};
}

BorderSetting Border(const Values& v, size_t at) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(v[at + i]); };
    return {byte(0), byte(1), byte(2), byte(3), byte(4)};
}

int NoWait(const ProcessorLink&, const Values&) {
    return 0;
}

auto Fixed(int ms) {
    return [ms](const ProcessorLink&, const Values&) { return ms; };
}

bool Mosaic(const ProcessorLink& link) {
    return link.appMode >= 1 && link.appMode <= 3;
}
bool MultiImage(const ProcessorLink& link) {
    return link.appMode == 4 || link.appMode == 5;
}

// A memory recall waits as long as the page of the current App. Mode waits.
int PresetWait(const ProcessorLink& link, const Values&) {
    if (Mosaic(link))
        return kMosaicPresetWaitMs;
    if (MultiImage(link))
        return MultiImagePresetWaitMs(link.transitionTime);
    return SwitcherPresetWaitMs(link.transitionTime);
}

int OutputWait(const ProcessorLink& link, const Values& v) {
    if (Mosaic(link))
        return kMosaicPresetWaitMs;
    // "OUT4" of the three-image mode raises nothing and is sent without a wait.
    if (MultiImage(link) && !(link.appMode == 5 && v[0] == 3)) {
        return ImageRaiseWaitMs(link.transitionTime);
    }
    return 0;
}

std::vector<CtlCommand> BuildCatalogue() {
    return {
        {"set-switch-mode",
         {{"MODE", 0, 1}},
         [](ProcessorLink& l, const Values& v) { return SetSwitchMode(l, v[0]); },
         [](const ProcessorLink&, const Values& v) { return v[0] ? kSwitchModeWaitMs : 0; }},
        {"select-input",
         {kInput},
         [](ProcessorLink& l, const Values& v) { return SelectInput(l, v[0]); },
         Fixed(kSelectInputWaitMs)},
        {"take", {}, [](ProcessorLink& l, const Values&) { return Take(l); }, Fixed(kTakeWaitMs)},
        {"set-transition",
         {{"TIME", 0, 2}, {"EFFECT", 0, 5}},
         [](ProcessorLink& l, const Values& v) { return SetTransition(l, v[0], v[1]); },
         NoWait},
        {"set-pip",
         {{"STATE", 0, 1, "off|on"}},
         [](ProcessorLink& l, const Values& v) { return SetPip(l, v[0]); },
         Fixed(kPipWaitMs)},
        {"set-layer-input",
         {kLayer, kInput},
         [](ProcessorLink& l, const Values& v) { return SetLayerInput(l, v[0], v[1]); },
         Fixed(kLayerInputWaitMs)},
        {"set-top-layer",
         {{"LAYER", 0, 1}},
         [](ProcessorLink& l, const Values& v) { return SetTopLayer(l, v[0]); },
         [](const ProcessorLink& l, const Values&) { return TopLayerWaitMs(l.transitionTime); }},
        {"set-image-input",
         {kSlot, kInput},
         [](ProcessorLink& l, const Values& v) { return SetImageInput(l, v[0], v[1]); },
         Fixed(kImageInputWaitMs)},
        {"set-brightness",
         {kPercent},
         [](ProcessorLink& l, const Values& v) { return SetBrightness(l, v[0]); },
         NoWait},
        {"set-contrast",
         {kPercent},
         [](ProcessorLink& l, const Values& v) { return SetContrast(l, v[0]); },
         NoWait},
        {"set-colour",
         {kPercent},
         [](ProcessorLink& l, const Values& v) { return SetColour(l, v[0]); },
         NoWait},
        {"set-output-brightness",
         {{"N", 0, 32}},
         [](ProcessorLink& l, const Values& v) { return SetOutputBrightness(l, v[0]); },
         NoWait},
        {"set-main-layer-window", With({kWhich}, kDevice16, 4),
         [](ProcessorLink& l, const Values& v) { return SetMainLayerWindow(l, v[0], Rect(v, 1)); },
         NoWait},
        {"set-pip-layer-window", With({kWhich}, kDevice16, 4),
         [](ProcessorLink& l, const Values& v) { return SetPipLayerWindow(l, v[0], Rect(v, 1)); },
         NoWait},
        {"select-preset",
         {{"MEMORY", 0, 3}},
         [](ProcessorLink& l, const Values& v) { return SelectPreset(l, v[0]); },
         PresetWait},
        {"select-output",
         {{"OUTPUT", 0, 3}},
         [](ProcessorLink& l, const Values& v) { return SelectOutput(l, v[0]); },
         OutputWait},
        {"set-input-window", With({kSlot}, kDevice16, 4),
         [](ProcessorLink& l, const Values& v) { return SetInputWindow(l, v[0], Rect(v, 1)); },
         NoWait},
        {"set-output-window", With({kSlot}, kDevice16, 4),
         [](ProcessorLink& l, const Values& v) { return SetOutputWindow(l, v[0], Rect(v, 1)); },
         NoWait},
        {"set-led-total-size",
         {kDevice16[0], kDevice16[1]},
         [](ProcessorLink& l, const Values& v) { return SetLedTotalSize(l, v[0], v[1]); },
         NoWait},
        {"set-unit-area", With({}, kDevice16, 4),
         [](ProcessorLink& l, const Values& v) { return SetUnitArea(l, Rect(v, 0)); }, NoWait},
        {"auto-calculate",
         {},
         [](ProcessorLink& l, const Values&) { return AutoCalculate(l); },
         NoWait},
        {"vga-auto-adjust",
         {},
         [](ProcessorLink& l, const Values&) { return VgaAutoAdjust(l); },
         Fixed(kVgaAutoAdjustWaitMs)},
        {"reset-device",
         {},
         [](ProcessorLink& l, const Values&) { return ResetDevice(l); },
         Fixed(kResetDeviceWaitMs)},
        {"set-language",
         {{"LANGUAGE", 0, 1, "en|zh"}},
         [](ProcessorLink& l, const Values& v) { return SetLanguage(l, v[0]); },
         NoWait},
        {"set-resolution-and-mode",
         {{"RESOLUTION", 0, 12, nullptr, false, 4}, {"APPMODE", 0, 5}},
         [](ProcessorLink& l, const Values& v) { return SetResolutionAndMode(l, v[0], v[1]); },
         Fixed(kResolutionAndModeWaitMs)},
        {"set-out4-resolution",
         {{"MODE", 0, 1}},
         [](ProcessorLink& l, const Values& v) { return SetOut4Resolution(l, v[0]); },
         NoWait},
        {"set-window-border", With({kSlot}, kBorder, 5),
         [](ProcessorLink& l, const Values& v) { return SetWindowBorder(l, v[0], Border(v, 1)); },
         NoWait},
        {"set-layer-border", With({kLayer}, kBorder, 5),
         [](ProcessorLink& l, const Values& v) { return SetLayerBorder(l, v[0], Border(v, 1)); },
         NoWait},
    };
}

}  // namespace

const std::vector<CtlCommand>& CtlCatalogue() {
    static const std::vector<CtlCommand> catalogue = BuildCatalogue();
    return catalogue;
}

const CtlCommand* FindCtlCommand(const std::string& name) {
    for (const CtlCommand& command : CtlCatalogue()) {
        if (name == command.name)
            return &command;
    }
    return nullptr;
}
