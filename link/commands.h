#pragma once

#include <cstdint>
#include <vector>

#include "catalogue.h"
#include "processor_link.h"

// Sends `code` with `values` laid out as its catalogue entry says (one frame and its 200 ms
// pause); the bytes sent, 13 or 0 (also for a code outside the catalogue).
int SendCatalogued(ProcessorLink& link, uint8_t code, const std::vector<int>& values);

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
