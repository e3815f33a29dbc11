#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "transport.h"

struct WindowRect {
    int width = 0;
    int height = 0;
    int hStart = 0;
    int vStart = 0;
};

struct BorderSetting {
    uint8_t enabled = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t width = 0;
};

// The one record of connection settings, open transport and read-back processor state.
struct ProcessorLink {
    int switchMode = 0;
    int language = 0;
    int out4Mode = 0;
    int useSerial = 0;
    int autoConnect = 0;
    int connected = 0;
    int deviceId = 0;
    int windowIndex = 0;
    int windowInput[4] = {};
    int pipEnabled = 0;
    int presetIndex = 0;
    int brightness = 0;
    int layerOrder = 0;
    int windowLayer[4] = {};
    int transitionTime = 0;
    int transitionEffect = 0;
    int colour = 0;
    int contrast = 0;
    int resolution = 0;
    int appMode = 0;
    int outputBrightness = 0;
    int inputCanvasWidth = 0;
    int inputCanvasHeight = 0;
    int outputCanvasWidth = 0;
    int outputCanvasHeight = 0;
    int ledTotalWidth = 0;
    int ledTotalHeight = 0;
    WindowRect unitArea;
    WindowRect inputWindow[16];
    WindowRect outputWindow[16];
    BorderSetting windowBorder[4];
    BorderSetting layerBorder[2];
    uint32_t ipAddress = 0;
    std::string ipText;
    std::string comName;
    int tcpPort = 0;
    // The open serial port or TCP socket; empty while closed.
    std::unique_ptr<Transport> transport;
    // errno of the last failed serial open; 0 after a good one (read through
    // SerialConnectFailure).
    int serialError = 0;

    // Where LoadSettings read from and SaveSettings/SaveLanguage write to.
    std::string settingsPath = "./Rudoriza.ini";
};

// Create: a closed link with the settings loaded from `settingsPath` and `connected` 0.
ProcessorLink* CreateProcessorLink(const std::string& settingsPath = "./Rudoriza.ini");

// The process-wide pointer to the single record.
extern ProcessorLink* theLink;

void LoadSettings(ProcessorLink& link);
// Dotted IPv4 text as a number, first octet most significant; all ones when unparsable.
uint32_t ParseIpAddress(const std::string& text);
void SaveSettings(const ProcessorLink& link);
void SaveLanguage(const ProcessorLink& link);
