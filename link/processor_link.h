#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "serial_settings.h"
#include "tcp_settings.h"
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

// The transports a link can open, by their "SerialTcp" value; each has its settings in the
// record. A new one is its files plus its case in transport_kinds.cpp.
enum class TransportKind {
    kTcp = 0,     // "SerialTcp=0": the `tcp` settings
    kSerial = 1,  // "SerialTcp=1": the `serial` settings
};

// The one record of connection settings, open transport and read-back processor state.
struct ProcessorLink {
    int switchMode = 0;  // 0 one-key switching, 1 preselect then TAKE
    int language = 0;    // 0 English, non-zero Chinese; each status read brings the processor's
    int out4Mode = 0;    // output 4: 0 as the output resolution, 1 1280x720 at 60 Hz
    TransportKind transportKind = TransportKind::kTcp;  // which transport Connect opens
    int autoConnect = 0;                                // 1: connect when the program starts
    int connected = 0;         // 1 while a link is open and its first status read succeeded
    int deviceId = 0;          // 1..255, byte 1 of every frame
    int windowIndex = 0;       // selected slot 0..3: output, image or layer, by App. Mode
    int windowInput[4] = {};   // input code per slot; 0 current, 1 preselected/previous/PIP
    int pipEnabled = 0;        // 1: picture-in-picture on (switcher)
    int presetIndex = 0;       // display-mode memory M1..M4 as 0..3
    int brightness = 0;        // input brightness 0..100
    int layerOrder = 0;        // switcher: top layer 0/1; multi-image: the stacking code
    int windowLayer[4] = {};   // multi-image slots in stacking order, from layerOrder
    int transitionTime = 0;    // transition time in seconds, 0..2
    int transitionEffect = 0;  // 1 cut, 2 fade, 3..5 the three wipes
    int colour = 0;            // 0..100
    int contrast = 0;          // 0..100
    int resolution = 0;        // output resolution code 0..12 (4 never used)
    int appMode = 0;           // App. Mode index 0..5: App. Mode n is n - 1
    int outputBrightness = 0;  // 0..32
    int inputCanvasWidth = 0;  // drawing area of the input images, from resolution
    int inputCanvasHeight = 0;
    int outputCanvasWidth = 0;   // drawing area of the output: its width plus 80
    int outputCanvasHeight = 0;  // and its height plus 32
    int ledTotalWidth = 0;       // LED wall size in the mosaic modes, in wall pixels
    int ledTotalHeight = 0;
    WindowRect unitArea;            // the unit screen of the mosaic modes
    WindowRect inputWindow[16];     // shown part of the input, by presetIndex * 4 + slot
    WindowRect outputWindow[16];    // where it lies on the output, same index
    BorderSetting windowBorder[4];  // borders of the multi-image windows 0..3
    BorderSetting layerBorder[2];   // borders of the switcher's layers (0 main, 1 PIP)
    SerialSettings serial;          // what kSerial opens; loaded whichever kind is chosen
    TcpSettings tcp;                // what kTcp opens; loaded whichever kind is chosen
    // The open transport of transportKind; empty while closed.
    std::unique_ptr<Transport> transport;

    // Where LoadSettings read from and SaveSettings/SaveLanguage write to.
    std::string settingsPath = "./Rudoriza.ini";
};

// Create: a closed link with the settings loaded from `settingsPath` and `connected` 0.
ProcessorLink* CreateProcessorLink(const std::string& settingsPath = "./Rudoriza.ini");

// The process-wide pointer to the single record.
extern ProcessorLink* theLink;

void LoadSettings(ProcessorLink& link);
void SaveSettings(const ProcessorLink& link);
void SaveLanguage(const ProcessorLink& link);
