/*
 * Unpacks the processor's 13-byte replies into the link record, each field from a fixed byte or
 * bit position. Values are stored as received, and the range checks guard array indexes only.
 * DecodeStatus has to run before the window decoders: they index by the presetIndex and
 * windowIndex it stores, and DecodeOutputWindow also tests its appMode. The resolution it reads
 * selects the canvas sizes too.
 */
#include "decode.h"

#include "codes.h"
#include "layer_codes.h"
#include "modes.h"
#include "processor_link.h"

namespace {

// High byte first: 0x07, 0xD0 gives 7 * 256 + 208 = 2000.
int Be16(const uint8_t* r) {
    return r[0] * 256 + r[1];
}

// Entry `presetIndex`·4 + `slot`, or -1 when the record's indexes point outside the arrays.
int WindowEntry(const ProcessorLink& link, int slot) {
    // Preset 2 with slot 3 gives 11. Slot 4 of preset 0 would give 4, which is preset 1's first
    // entry, so callers check the slot's own range as well.
    const int entry = link.presetIndex * 4 + slot;
    return entry >= 0 && entry < 16 ? entry : -1;
}

// The reply pairs start with size on each axis, unlike the member order of WindowRect.
void DecodeRect(WindowRect& rect, const uint8_t r[kFrameSize]) {
    rect.hStart = Be16(r + 4);
    rect.width = Be16(r + 6);
    rect.vStart = Be16(r + 8);
    rect.height = Be16(r + 10);
}

void DecodeBorder(BorderSetting& border, const uint8_t r[kFrameSize]) {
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
constexpr CanvasSize kCanvasSizes[kResolutionCount] = {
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

}  // namespace

void DecodeStatus(ProcessorLink& link, const uint8_t r[kFrameSize]) {
    link.resolution = r[5];
    link.windowInput[0] = r[6] & 0x0F;
    link.windowInput[1] = r[6] >> 4;
    link.windowInput[2] = r[7] & 0x0F;
    link.windowInput[3] = r[7] >> 4;
    link.transitionTime = (r[8] >> 5) & 0x07;
    link.out4Mode = r[9] & 0x01;
    link.transitionEffect = r[9] >> 1;
    link.appMode = r[10];
    // Byte 11 packs five fields: 0x2E gives language 0, switchMode 1, pipEnabled 1, presetIndex 1
    // and windowIndex 1.
    link.language = r[11] & 0x01;
    link.switchMode = (r[11] >> 1) & 0x01;
    link.pipEnabled = (r[11] >> 2) & 0x01;
    link.presetIndex = (r[11] >> 3) & 0x03;
    link.windowIndex = (r[11] >> 5) & 0x03;
    UpdateCanvasSizes(link);
}

void DecodePicture(ProcessorLink& link, const uint8_t r[kFrameSize]) {
    link.brightness = r[4];
    link.contrast = r[5];
    link.colour = r[6];
    link.outputBrightness = r[7];
}

void DecodeLayerWindow(ProcessorLink& link, int slot, const uint8_t r[kFrameSize]) {
    const int layer = (r[4] >> 6) & 0x01;
    // The layer is stored before the entry check, so it is updated even when the rectangle is
    // dropped. It also replaces the windowIndex that DecodeInputWindow and DecodeOutputWindow use
    // as their slot.
    link.layerOrder = layer;
    link.windowIndex = layer;
    const int entry = WindowEntry(link, slot);
    if (entry < 0 || slot < 0 || slot > 1) {
        return;
    }
    // Byte 4 shares its bits: 0xC2 means output window (bit 7), layer 1 (bit 6) and 2 as the high
    // part of hStart, so with r[5] = 0x10 hStart is 528.
    WindowRect& rect = (r[4] & 0x80) ? link.outputWindow[entry] : link.inputWindow[entry];
    rect.hStart = (r[4] & 0x3F) * 256 + r[5];
    rect.width = Be16(r + 6);
    rect.vStart = Be16(r + 8);
    rect.height = Be16(r + 10);
}

void DecodeInputWindow(ProcessorLink& link, const uint8_t r[kFrameSize]) {
    // The reply's slot is taken from the record, so windowIndex must still be the one the request
    // was made for.
    const int entry =
        link.windowIndex >= 0 && link.windowIndex < 4 ? WindowEntry(link, link.windowIndex) : -1;
    if (entry >= 0) {
        DecodeRect(link.inputWindow[entry], r);
    }
}

void DecodeOutputWindow(ProcessorLink& link, const uint8_t r[kFrameSize]) {
    const int entry =
        link.windowIndex >= 0 && link.windowIndex < 4 ? WindowEntry(link, link.windowIndex) : -1;
    if (entry >= 0) {
        WindowRect& rect = link.outputWindow[entry];
        rect.hStart = Be16(r + 4);
        rect.width = Be16(r + 6);
        // Byte 8 holds the layer code above three bits of vStart: 0x2B with r[9] = 0x20 gives
        // layerOrder 5 and vStart 3 * 256 + 32 = 800.
        rect.vStart = (r[8] & 0x07) * 256 + r[9];
        rect.height = Be16(r + 10);
    }
    link.layerOrder = r[8] >> 3;
    if (IsMultiImageMode(link.appMode)) {
        DeriveWindowLayer(link);
    }
}

void DecodeLedTotalSize(ProcessorLink& link, const uint8_t r[kFrameSize]) {
    link.ledTotalWidth = Be16(r + 4);
    link.ledTotalHeight = Be16(r + 6);
}

void DecodeUnitArea(ProcessorLink& link, const uint8_t r[kFrameSize]) {
    DecodeRect(link.unitArea, r);
}

void DecodeWindowBorder(ProcessorLink& link, const uint8_t r[kFrameSize]) {
    // The reply names its own window here; an index of 4 or more would write past windowBorder, so
    // it is ignored.
    if (r[4] < 4) {
        DecodeBorder(link.windowBorder[r[4]], r);
    }
}

void DecodeLayerBorder(ProcessorLink& link, const uint8_t r[kFrameSize]) {
    if (r[4] < 2) {
        DecodeBorder(link.layerBorder[r[4]], r);
    }
}

void UpdateCanvasSizes(ProcessorLink& link) {
    if (link.resolution < 0 || link.resolution >= kResolutionCount || link.resolution == 4) {
        return;
    }
    const CanvasSize& size = kCanvasSizes[link.resolution];
    link.inputCanvasWidth = size.inputWidth;
    link.inputCanvasHeight = size.inputHeight;
    link.outputCanvasWidth = size.outputWidth;
    link.outputCanvasHeight = size.outputHeight;
}

void DeriveWindowLayer(ProcessorLink& link) {
    WindowLayerFromCode(link.appMode, link.layerOrder, link.windowLayer);
}
