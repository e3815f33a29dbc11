#pragma once

#include <cstdint>

#include "processor_link.h"

// Command codes of the catalogue.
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

// The fixed waits that follow a command (after its 200 ms pause).
constexpr int kSwitchModeWaitMs = 2000;
constexpr int kSelectInputWaitMs = 5000;
constexpr int kTakeWaitMs = 2000;
constexpr int kPipWaitMs = 8000;
constexpr int kLayerInputWaitMs = 5000;
constexpr int kImageInputWaitMs = 5000;
constexpr int kMosaicPresetWaitMs = 500;
constexpr int kVgaAutoAdjustWaitMs = 60000;
constexpr int kResetDeviceWaitMs = 30000;
constexpr int kResolutionAndModeWaitMs = 30000;
// Waits that depend on the transition time (seconds 0..2).
int TopLayerWaitMs(int transitionTime);
int SwitcherPresetWaitMs(int transitionTime);
int MultiImagePresetWaitMs(int transitionTime);
int ImageRaiseWaitMs(int transitionTime);

// Each sends one frame (and its 200 ms pause) and returns the bytes sent, 13 or 0.
int SetSwitchMode(ProcessorLink& link, int mode);
int SelectInput(ProcessorLink& link, int input);
int Take(ProcessorLink& link);
int SetTransition(ProcessorLink& link, int time, int effect);
int SetPip(ProcessorLink& link, int on);
int SetLayerInput(ProcessorLink& link, int layer, int input);
int SetTopLayer(ProcessorLink& link, int layerOrder);
int SetImageInput(ProcessorLink& link, int slot, int input);
int SetBrightness(ProcessorLink& link, int value);
int SetContrast(ProcessorLink& link, int value);
int SetColour(ProcessorLink& link, int value);
int SetOutputBrightness(ProcessorLink& link, int value);
// which: 0 = input window, 1 = output window of the layer.
int SetMainLayerWindow(ProcessorLink& link, int which, const WindowRect& rect);
int SetPipLayerWindow(ProcessorLink& link, int which, const WindowRect& rect);
int SelectPreset(ProcessorLink& link, int preset);
int SelectOutput(ProcessorLink& link, int slot);
int SetInputWindow(ProcessorLink& link, int slot, const WindowRect& rect);
int SetOutputWindow(ProcessorLink& link, int slot, const WindowRect& rect);
int SetLedTotalSize(ProcessorLink& link, int width, int height);
int SetUnitArea(ProcessorLink& link, const WindowRect& rect);
int AutoCalculate(ProcessorLink& link);
int VgaAutoAdjust(ProcessorLink& link);
int ResetDevice(ProcessorLink& link);
int SetLanguage(ProcessorLink& link, int chinese);
int SetResolutionAndMode(ProcessorLink& link, int resolution, int appMode);
int SetOut4Resolution(ProcessorLink& link, int mode);
int SetWindowBorder(ProcessorLink& link, int slot, const BorderSetting& border);
int SetLayerBorder(ProcessorLink& link, int layer, const BorderSetting& border);
