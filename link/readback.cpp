#include "readback.h"

#include "clock.h"
#include "commands.h"
#include "frame.h"
#include "modes.h"
#include "processor_link.h"

namespace {

int Be16(const uint8_t* r) {
    return r[0] * 256 + r[1];
}

bool Accepted(const uint8_t r[13], uint8_t subCode) {
    return r[0] == kFrameMarker && r[3] == subCode;
}

// A complete reply with the marker and the echoed sub-code.
bool Read(ProcessorLink& link, uint8_t subCode, uint8_t index, uint8_t r[13]) {
    return ReadRequest(link, subCode, index, r) && Accepted(r, subCode);
}

// Entry `presetIndex`·4 + `slot`, or -1 when the record's indexes point outside the arrays.
int WindowEntry(const ProcessorLink& link, int slot) {
    const int entry = link.presetIndex * 4 + slot;
    return entry >= 0 && entry < 16 ? entry : -1;
}

void DecodeRect(WindowRect& rect, const uint8_t r[13]) {
    rect.hStart = Be16(r + 4);
    rect.width = Be16(r + 6);
    rect.vStart = Be16(r + 8);
    rect.height = Be16(r + 10);
}

void DecodeBorder(BorderSetting& border, const uint8_t r[13]) {
    border.enabled = r[5];
    border.red = r[6];
    border.green = r[7];
    border.blue = r[8];
    border.width = r[9];
}

struct CanvasSize {
    int inputWidth, inputHeight, outputWidth, outputHeight;
};

// By resolution code; code 4 has no timing and leaves the sizes as they were.
constexpr CanvasSize kCanvasSizes[13] = {
    {1104, 800, 1104, 800},
    {2000, 1112, 1520, 1472},
    {1360, 1056, 1360, 1056},
    {2000, 1232, 2000, 1232},
    {0, 0, 0, 0},
    {2000, 1112, 2000, 1112},
    {2000, 1112, 2000, 1112},
    {2000, 1112, 2640, 848},
    {2000, 1112, 2960, 832},
    {2000, 1112, 3152, 752},
    {2000, 1112, 3680, 632},
    {1280, 1632, 1280, 1632},
    {2000, 1112, 1680, 1376},
};

constexpr uint8_t kFourImageLayers[24][4] = {
    {0, 1, 2, 3}, {1, 0, 2, 3}, {0, 2, 1, 3}, {2, 0, 1, 3}, {1, 2, 0, 3}, {2, 1, 0, 3},
    {0, 1, 3, 2}, {1, 0, 3, 2}, {0, 3, 1, 2}, {3, 0, 1, 2}, {3, 1, 0, 2}, {1, 3, 0, 2},
    {0, 3, 2, 1}, {3, 0, 2, 1}, {0, 2, 3, 1}, {2, 0, 3, 1}, {2, 3, 0, 1}, {3, 2, 0, 1},
    {3, 2, 1, 0}, {2, 3, 1, 0}, {3, 1, 2, 0}, {1, 3, 2, 0}, {1, 2, 3, 0}, {2, 1, 3, 0},
};

constexpr uint8_t kThreeImageLayers[6][4] = {
    {2, 1, 0, 3}, {2, 0, 1, 3}, {1, 2, 0, 3}, {1, 0, 2, 3}, {0, 1, 2, 3}, {0, 2, 1, 3},
};

}  // namespace

int ReadRequest(ProcessorLink& link, uint8_t subCode, uint8_t index, uint8_t reply[13]) {
    // A reply that came too late for its own request must not answer this one.
    DiscardQueued(link);
    SendBuiltFrame(link, BuildFrame(link.deviceId, kCmdReadState, subCode, index));
    return ReceiveReply(link, reply) == 13 ? 1 : 0;
}

void DecodeStatus(ProcessorLink& link, const uint8_t r[13]) {
    link.resolution = r[5];
    link.windowInput[0] = r[6] & 0x0F;
    link.windowInput[1] = r[6] >> 4;
    link.windowInput[2] = r[7] & 0x0F;
    link.windowInput[3] = r[7] >> 4;
    link.transitionTime = (r[8] >> 5) & 0x07;
    link.out4Mode = r[9] & 0x01;
    link.transitionEffect = r[9] >> 1;
    link.appMode = r[10];
    link.language = r[11] & 0x01;
    link.switchMode = (r[11] >> 1) & 0x01;
    link.pipEnabled = (r[11] >> 2) & 0x01;
    link.presetIndex = (r[11] >> 3) & 0x03;
    link.windowIndex = (r[11] >> 5) & 0x03;
    UpdateCanvasSizes(link);
}

void DecodePicture(ProcessorLink& link, const uint8_t r[13]) {
    link.brightness = r[4];
    link.contrast = r[5];
    link.colour = r[6];
    link.outputBrightness = r[7];
}

void DecodeLayerWindow(ProcessorLink& link, int slot, const uint8_t r[13]) {
    const int layer = (r[4] >> 6) & 0x01;
    link.layerOrder = layer;
    link.windowIndex = layer;
    const int entry = WindowEntry(link, slot);
    if (entry < 0 || slot < 0 || slot > 1) {
        return;
    }
    WindowRect& rect = (r[4] & 0x80) ? link.outputWindow[entry] : link.inputWindow[entry];
    rect.hStart = (r[4] & 0x3F) * 256 + r[5];
    rect.width = Be16(r + 6);
    rect.vStart = Be16(r + 8);
    rect.height = Be16(r + 10);
}

void DecodeInputWindow(ProcessorLink& link, const uint8_t r[13]) {
    const int entry =
        link.windowIndex >= 0 && link.windowIndex < 4 ? WindowEntry(link, link.windowIndex) : -1;
    if (entry >= 0) {
        DecodeRect(link.inputWindow[entry], r);
    }
}

void DecodeOutputWindow(ProcessorLink& link, const uint8_t r[13]) {
    const int entry =
        link.windowIndex >= 0 && link.windowIndex < 4 ? WindowEntry(link, link.windowIndex) : -1;
    if (entry >= 0) {
        WindowRect& rect = link.outputWindow[entry];
        rect.hStart = Be16(r + 4);
        rect.width = Be16(r + 6);
        rect.vStart = (r[8] & 0x07) * 256 + r[9];
        rect.height = Be16(r + 10);
    }
    link.layerOrder = r[8] >> 3;
    if (IsMultiImageMode(link.appMode)) {
        DeriveWindowLayer(link);
    }
}

void DecodeLedTotalSize(ProcessorLink& link, const uint8_t r[13]) {
    link.ledTotalWidth = Be16(r + 4);
    link.ledTotalHeight = Be16(r + 6);
}

void DecodeUnitArea(ProcessorLink& link, const uint8_t r[13]) {
    DecodeRect(link.unitArea, r);
}

void DecodeWindowBorder(ProcessorLink& link, const uint8_t r[13]) {
    if (r[4] < 4) {
        DecodeBorder(link.windowBorder[r[4]], r);
    }
}

void DecodeLayerBorder(ProcessorLink& link, const uint8_t r[13]) {
    if (r[4] < 2) {
        DecodeBorder(link.layerBorder[r[4]], r);
    }
}

void UpdateCanvasSizes(ProcessorLink& link) {
    if (link.resolution < 0 || link.resolution >= 13 || link.resolution == 4) {
        return;
    }
    const CanvasSize& size = kCanvasSizes[link.resolution];
    link.inputCanvasWidth = size.inputWidth;
    link.inputCanvasHeight = size.inputHeight;
    link.outputCanvasWidth = size.outputWidth;
    link.outputCanvasHeight = size.outputHeight;
}

void DeriveWindowLayer(ProcessorLink& link) {
    const uint8_t* order = nullptr;
    if (link.appMode == kFourImageMode && link.layerOrder >= 0 && link.layerOrder < 24) {
        order = kFourImageLayers[link.layerOrder];
    } else if (link.appMode == kThreeImageMode && link.layerOrder >= 0 && link.layerOrder < 6) {
        order = kThreeImageLayers[link.layerOrder];
    }
    if (order != nullptr) {
        for (int i = 0; i < 4; ++i) {
            link.windowLayer[i] = order[i];
        }
    }
}

int StatusRead(ProcessorLink& link) {
    uint8_t r[13];
    if (!Read(link, kReadStatus, 0, r)) {
        return 0;
    }
    DecodeStatus(link, r);
    return 1;
}

int PictureRead(ProcessorLink& link) {
    uint8_t r[13];
    if (!Read(link, kReadPicture, 0, r)) {
        return 0;
    }
    DecodePicture(link, r);
    if (IsSwitcherMode(link.appMode) && link.pipEnabled == 1) {
        LayerBorderRead(link);
    }
    if (IsMultiImageMode(link.appMode)) {
        WindowBorderRead(link);
    }
    return 1;
}

int WindowPairRead(ProcessorLink& link) {
    const auto index = static_cast<uint8_t>(link.presetIndex * 4 + link.windowIndex);
    uint8_t r[13];
    if (!Read(link, kReadInputWindow, index, r)) {
        return 0;
    }
    DecodeInputWindow(link, r);
    if (!Read(link, kReadOutputWindow, index, r)) {
        return 0;
    }
    DecodeOutputWindow(link, r);
    return 1;
}

int MosaicRead(ProcessorLink& link) {
    const auto index = static_cast<uint8_t>(link.presetIndex * 4 + link.windowIndex);
    uint8_t r[13];
    if (!Read(link, kReadLedTotalSize, index, r)) {
        return 0;
    }
    DecodeLedTotalSize(link, r);
    if (!Read(link, kReadUnitArea, index, r)) {
        return 0;
    }
    DecodeUnitArea(link, r);
    return 1;
}

int ImageWindowsRead(ProcessorLink& link) {
    const int slots = link.appMode == kThreeImageMode ? 3 : 4;
    uint8_t r[13];
    for (int slot = 0; slot < slots; ++slot) {
        link.windowIndex = slot;
        if (!Read(link, kReadOutputWindow, static_cast<uint8_t>(link.presetIndex * 4 + slot), r)) {
            return 0;
        }
        DecodeOutputWindow(link, r);
    }
    return 1;
}

int WindowBorderRead(ProcessorLink& link) {
    uint8_t r[13];
    if (!Read(link, kReadWindowBorder, static_cast<uint8_t>(link.windowIndex), r)) {
        return 0;
    }
    DecodeWindowBorder(link, r);
    return 1;
}

int LayerBorderRead(ProcessorLink& link) {
    uint8_t r[13];
    if (!Read(link, kReadLayerBorder, static_cast<uint8_t>(link.windowIndex), r)) {
        return 0;
    }
    DecodeLayerBorder(link, r);
    return 1;
}

int FullReadback(ProcessorLink& link) {
    uint8_t r[13];
    if (!Read(link, kReadStatus, 0, r)) {
        return 0;
    }
    DecodeStatus(link, r);
    if (!Read(link, kReadPicture, 0, r)) {
        return 0;
    }
    DecodePicture(link, r);

    switch (link.appMode) {
        case 0:
            if (link.pipEnabled == 1) {
                const auto first = static_cast<uint8_t>(link.presetIndex * 2);
                const uint8_t second = static_cast<uint8_t>(first + 1);
                const struct {
                    uint8_t subCode, index;
                    int slot;
                } layerReads[4] = {{kReadMainLayerWindow, first, 0},
                                   {kReadMainLayerWindow, second, 0},
                                   {kReadPipLayerWindow, first, 1},
                                   {kReadPipLayerWindow, second, 1}};
                for (const auto& read : layerReads) {
                    if (!Read(link, read.subCode, read.index, r)) {
                        return 0;
                    }
                    DecodeLayerWindow(link, read.slot, r);
                }
                LayerBorderRead(link);
            } else {
                link.windowIndex = 0;
                link.presetIndex = 0;
                WindowPairRead(link);
            }
            return 1;
        case 1:
        case 2:
        case 3:
            WindowPairRead(link);
            MosaicRead(link);
            return 1;
        case 4:
        case 5:
            WindowBorderRead(link);
            ImageWindowsRead(link);
            return 1;
        default:
            return 1;
    }
}

int ReadyProbe(ProcessorLink& link) {
    uint8_t r[13];
    if (!ReadRequest(link, kReadStatus, 0, r)) {
        return 0;
    }
    return r[4] != 0 ? 1 : 0;
}

int VersionRead(ProcessorLink& link) {
    DiscardQueued(link);
    SendBuiltFrame(link, BuildFrame(link.deviceId, kCmdReadState, kReadVersion, 0));
    SleepMs(kVersionReplyWaitMs);
    uint8_t r[13];
    if (ReceiveReply(link, r) != 13 || !Accepted(r, kReadVersion)) {
        return 0;
    }
    return Be16(r + 8);
}
