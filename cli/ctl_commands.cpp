#include "ctl_commands.h"

#include "catalogue.h"
#include "codes.h"

namespace {

const CtlArgSpec kInput{"INPUT", 0, kInputCount - 1, nullptr, true};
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

// Window arguments come as width, height, hStart, vStart, as the record holds a WindowRect.
std::vector<CtlCommand> BuildCatalogue() {
    return {
        {"set-switch-mode", {{"MODE", 0, 1}}, kCmdSetSwitchMode},
        {"select-input", {kInput}, kCmdSelectInput},
        {"take", {}, kCmdTake},
        {"set-transition", {{"TIME", 0, 2}, {"EFFECT", 0, 5}}, kCmdSetTransition},
        {"set-pip", {{"STATE", 0, 1, "off|on"}}, kCmdSetPip},
        {"set-layer-input", {kLayer, kInput}, kCmdSetLayerInput},
        {"set-top-layer", {{"LAYER", 0, 1}}, kCmdSetTopLayer},
        {"set-image-input", {kSlot, kInput}, kCmdSetImageInput},
        {"set-brightness", {kPercent}, kCmdSetBrightness},
        {"set-contrast", {kPercent}, kCmdSetContrast},
        {"set-colour", {kPercent}, kCmdSetColour},
        {"set-output-brightness", {{"N", 0, 32}}, kCmdSetOutputBrightness},
        {"set-main-layer-window", With({kWhich}, kDevice16, 4), kCmdSetMainLayerWindow},
        {"set-pip-layer-window", With({kWhich}, kDevice16, 4), kCmdSetPipLayerWindow},
        {"select-preset", {{"MEMORY", 0, 3}}, kCmdSelectPreset},
        {"select-output", {{"OUTPUT", 0, 3}}, kCmdSelectOutput},
        {"set-input-window", With({kSlot}, kDevice16, 4), kCmdSetInputWindow},
        {"set-output-window", With({kSlot}, kDevice16, 4), kCmdSetOutputWindow},
        {"set-led-total-size", {kDevice16[0], kDevice16[1]}, kCmdSetLedTotalSize},
        {"set-unit-area", With({}, kDevice16, 4), kCmdSetUnitArea},
        {"auto-calculate", {}, kCmdAutoCalculate},
        {"vga-auto-adjust", {}, kCmdVgaAutoAdjust},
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
