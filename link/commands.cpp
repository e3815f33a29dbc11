#include "commands.h"

#include <utility>
#include <vector>

#include "frame.h"

namespace {

uint8_t Byte(int value) {
    return static_cast<uint8_t>(value);
}

void AppendBe16(std::vector<uint8_t>& bytes, int value) {
    bytes.push_back(Byte(value >> 8));
    bytes.push_back(Byte(value));
}

// A `WindowRect` goes out as hStart, width, vStart, height.
void AppendRect(std::vector<uint8_t>& bytes, const WindowRect& rect) {
    AppendBe16(bytes, rect.hStart);
    AppendBe16(bytes, rect.width);
    AppendBe16(bytes, rect.vStart);
    AppendBe16(bytes, rect.height);
}

int SendWindow(ProcessorLink& link, uint8_t code, int target, const WindowRect& rect) {
    std::vector<uint8_t> bytes{code, Byte(target)};
    AppendRect(bytes, rect);
    return SendByteSequence(link, std::move(bytes));
}

int SendBorder(ProcessorLink& link, uint8_t code, int target, const BorderSetting& border) {
    return SendByteSequence(link, {code, Byte(target), border.enabled, border.red, border.green,
                                   border.blue, border.width});
}

}  // namespace

int TopLayerWaitMs(int transitionTime) {
    return transitionTime * 1000;
}
int SwitcherPresetWaitMs(int transitionTime) {
    return transitionTime * 1000 + 500;
}
int MultiImagePresetWaitMs(int transitionTime) {
    return (transitionTime + 1) * 1000;
}
int ImageRaiseWaitMs(int transitionTime) {
    return transitionTime > 0 ? transitionTime * 1000 : 0;
}

int SetSwitchMode(ProcessorLink& link, int mode) {
    return SendCommand(link, kCmdSetSwitchMode, Byte(mode), 0);
}

int SelectInput(ProcessorLink& link, int input) {
    return SendCommand(link, kCmdSelectInput, 0, Byte(input));
}

int Take(ProcessorLink& link) {
    return SendCommand(link, kCmdTake, 0, 0);
}

int SetTransition(ProcessorLink& link, int time, int effect) {
    return SendByteSequence(link, {kCmdSetTransition, 0, Byte(time), Byte(effect)});
}

int SetPip(ProcessorLink& link, int on) {
    return SendCommand(link, kCmdSetPip, 0, Byte(on));
}

int SetLayerInput(ProcessorLink& link, int layer, int input) {
    return SendCommand(link, kCmdSetLayerInput, Byte(layer), Byte(input));
}

int SetTopLayer(ProcessorLink& link, int layerOrder) {
    return SendCommand(link, kCmdSetTopLayer, 0, Byte(layerOrder));
}

int SetImageInput(ProcessorLink& link, int slot, int input) {
    return SendCommand(link, kCmdSetImageInput, Byte(slot), Byte(input));
}

int SetBrightness(ProcessorLink& link, int value) {
    return SendCommand(link, kCmdSetBrightness, 0, Byte(value));
}

int SetContrast(ProcessorLink& link, int value) {
    return SendCommand(link, kCmdSetContrast, 0, Byte(value));
}

int SetColour(ProcessorLink& link, int value) {
    return SendCommand(link, kCmdSetColour, 0, Byte(value));
}

int SetOutputBrightness(ProcessorLink& link, int value) {
    return SendCommand(link, kCmdSetOutputBrightness, Byte(value), 0);
}

int SetMainLayerWindow(ProcessorLink& link, int which, const WindowRect& rect) {
    return SendWindow(link, kCmdSetMainLayerWindow, which, rect);
}

int SetPipLayerWindow(ProcessorLink& link, int which, const WindowRect& rect) {
    return SendWindow(link, kCmdSetPipLayerWindow, which, rect);
}

int SelectPreset(ProcessorLink& link, int preset) {
    return SendCommand(link, kCmdSelectPreset, Byte(preset), 0);
}

int SelectOutput(ProcessorLink& link, int slot) {
    return SendCommand(link, kCmdSelectOutput, 0, Byte(slot));
}

int SetInputWindow(ProcessorLink& link, int slot, const WindowRect& rect) {
    return SendWindow(link, kCmdSetInputWindow, slot, rect);
}

int SetOutputWindow(ProcessorLink& link, int slot, const WindowRect& rect) {
    return SendWindow(link, kCmdSetOutputWindow, slot, rect);
}

int SetLedTotalSize(ProcessorLink& link, int width, int height) {
    std::vector<uint8_t> bytes{kCmdSetLedTotalSize, 0};
    AppendBe16(bytes, width);
    AppendBe16(bytes, height);
    return SendByteSequence(link, std::move(bytes));
}

int SetUnitArea(ProcessorLink& link, const WindowRect& rect) {
    return SendWindow(link, kCmdSetUnitArea, 0, rect);
}

int AutoCalculate(ProcessorLink& link) {
    return SendCommand(link, kCmdAutoCalculate, 0, 0);
}

int VgaAutoAdjust(ProcessorLink& link) {
    return SendCommand(link, kCmdVgaAutoAdjust, 0, 0);
}

int ResetDevice(ProcessorLink& link) {
    return SendCommand(link, kCmdResetDevice, 0, 0);
}

int SetLanguage(ProcessorLink& link, int chinese) {
    return SendCommand(link, kCmdSetLanguage, Byte(chinese), 0);
}

int SetResolutionAndMode(ProcessorLink& link, int resolution, int appMode) {
    return SendCommand(link, kCmdSetResolutionAndMode, Byte(resolution), Byte(appMode));
}

int SetOut4Resolution(ProcessorLink& link, int mode) {
    return SendCommand(link, kCmdSetOut4Resolution, Byte(mode), 0);
}

int SetWindowBorder(ProcessorLink& link, int slot, const BorderSetting& border) {
    return SendBorder(link, kCmdSetWindowBorder, slot, border);
}

int SetLayerBorder(ProcessorLink& link, int layer, const BorderSetting& border) {
    return SendBorder(link, kCmdSetLayerBorder, layer, border);
}
