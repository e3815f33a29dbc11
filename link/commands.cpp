/*
 * Gives each processor command a typed function that packs its arguments into a list of values and
 * sends it. They all go through SendCatalogued, which finds the command's row, has CommandBytes
 * lay out the values and picks one of two senders by the length of the result. The sender's return
 * value is passed back unchanged. Arguments are not range-checked here, and the catalogue's waits
 * are not looked up, so a caller that needs the wait asks CommandWaitMs.
 */
#include "commands.h"

#include <utility>
#include <vector>

#include "frame.h"

namespace {

int Send(ProcessorLink& link, CommandCode code, const std::vector<int>& values) {
    return SendCatalogued(link, code, values);
}

std::vector<int> RectValues(int target, const WindowRect& rect) {
    // This is the order CommandBytes expects for a target with a rectangle, not the wire order,
    // which it produces itself. All five are plain ints, so a swap here would compile and send a
    // wrong window.
    return {target, rect.width, rect.height, rect.hStart, rect.vStart};
}

std::vector<int> BorderValues(int target, const BorderSetting& border) {
    // Here the list order is also the wire order: each value becomes one byte, from b3 for the
    // target to b8 for the width.
    return {target, border.enabled, border.red, border.green, border.blue, border.width};
}

}  // namespace

int SetSwitchMode(ProcessorLink& link, int mode) {
    return Send(link, kCmdSetSwitchMode, {mode});
}

int SelectInput(ProcessorLink& link, int input) {
    return Send(link, kCmdSelectInput, {input});
}

int Take(ProcessorLink& link) {
    return Send(link, kCmdTake, {});
}

int SetTransition(ProcessorLink& link, int time, int effect) {
    // The time must come first: the layout puts the first value in b4 and the second in b5.
    return Send(link, kCmdSetTransition, {time, effect});
}

int SetPip(ProcessorLink& link, int on) {
    return Send(link, kCmdSetPip, {on});
}

int SetLayerInput(ProcessorLink& link, int layer, int input) {
    return Send(link, kCmdSetLayerInput, {layer, input});
}

int SetTopLayer(ProcessorLink& link, int layerOrder) {
    return Send(link, kCmdSetTopLayer, {layerOrder});
}

int SetImageInput(ProcessorLink& link, int slot, int input) {
    return Send(link, kCmdSetImageInput, {slot, input});
}

int SetBrightness(ProcessorLink& link, int value) {
    return Send(link, kCmdSetBrightness, {value});
}

int SetContrast(ProcessorLink& link, int value) {
    return Send(link, kCmdSetContrast, {value});
}

int SetColour(ProcessorLink& link, int value) {
    return Send(link, kCmdSetColour, {value});
}

int SetOutputBrightness(ProcessorLink& link, int value) {
    return Send(link, kCmdSetOutputBrightness, {value});
}

int SetMainLayerWindow(ProcessorLink& link, int which, const WindowRect& rect) {
    return Send(link, kCmdSetMainLayerWindow, RectValues(which, rect));
}

int SetPipLayerWindow(ProcessorLink& link, int which, const WindowRect& rect) {
    return Send(link, kCmdSetPipLayerWindow, RectValues(which, rect));
}

int SelectPreset(ProcessorLink& link, int preset) {
    return Send(link, kCmdSelectPreset, {preset});
}

int SelectOutput(ProcessorLink& link, int slot) {
    return Send(link, kCmdSelectOutput, {slot});
}

int SetInputWindow(ProcessorLink& link, int slot, const WindowRect& rect) {
    return Send(link, kCmdSetInputWindow, RectValues(slot, rect));
}

int SetOutputWindow(ProcessorLink& link, int slot, const WindowRect& rect) {
    return Send(link, kCmdSetOutputWindow, RectValues(slot, rect));
}

int SetLedTotalSize(ProcessorLink& link, int width, int height) {
    return Send(link, kCmdSetLedTotalSize, {width, height});
}

int SetUnitArea(ProcessorLink& link, const WindowRect& rect) {
    // RectValues does not fit here, because this layout has no target: a leading fifth value would
    // be read as the width and shift the others by one.
    return Send(link, kCmdSetUnitArea, {rect.width, rect.height, rect.hStart, rect.vStart});
}

int AutoCalculate(ProcessorLink& link) {
    return Send(link, kCmdAutoCalculate, {});
}

int VgaAutoAdjust(ProcessorLink& link) {
    return Send(link, kCmdVgaAutoAdjust, {});
}

int ResetDevice(ProcessorLink& link) {
    return Send(link, kCmdResetDevice, {});
}

int SetLanguage(ProcessorLink& link, int chinese) {
    return Send(link, kCmdSetLanguage, {chinese});
}

int SetResolutionAndMode(ProcessorLink& link, int resolution, int appMode) {
    return Send(link, kCmdSetResolutionAndMode, {resolution, appMode});
}

int SetOut4Resolution(ProcessorLink& link, int mode) {
    return Send(link, kCmdSetOut4Resolution, {mode});
}

int SetWindowBorder(ProcessorLink& link, int slot, const BorderSetting& border) {
    return Send(link, kCmdSetWindowBorder, BorderValues(slot, border));
}

int SetLayerBorder(ProcessorLink& link, int layer, const BorderSetting& border) {
    return Send(link, kCmdSetLayerBorder, BorderValues(layer, border));
}

int SendCatalogued(ProcessorLink& link, uint8_t code, const std::vector<int>& values) {
    const CommandSpec* command = FindCommand(code);
    if (command == nullptr) {
        // An unknown code sends nothing and returns 0.
        return 0;
    }
    std::vector<uint8_t> bytes = CommandBytes(*command, values);
    // Parameters that fit bytes 3 and 4 go through the plain sender, the rest as a byte
    // sequence; the frame on the wire is the same either way.
    if (bytes.size() <= 3) {
        // Short sequences are padded with zeros so that all three elements exist: Take becomes 02
        // 00 00, while SelectInput with input 3 is already 01 00 03. SetTransition has four bytes
        // and takes the other path.
        bytes.resize(3);
        return SendCommand(link, bytes[0], bytes[1], bytes[2]);
    }
    return SendByteSequence(link, std::move(bytes));
}
