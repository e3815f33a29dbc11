#pragma once

#include <cstdint>

#include "frame.h"

struct ProcessorLink;

// The replies of the read requests, decoded straight into the record (no staging copy). Each
// takes the 13 reply bytes r[0..12]; the read sequences in readback.h check the reply first.
void DecodeStatus(ProcessorLink& link, const uint8_t r[kFrameSize]);
void DecodePicture(ProcessorLink& link, const uint8_t r[kFrameSize]);
void DecodeLayerWindow(ProcessorLink& link, int slot, const uint8_t r[kFrameSize]);
void DecodeInputWindow(ProcessorLink& link, const uint8_t r[kFrameSize]);
void DecodeOutputWindow(ProcessorLink& link, const uint8_t r[kFrameSize]);
void DecodeLedTotalSize(ProcessorLink& link, const uint8_t r[kFrameSize]);
void DecodeUnitArea(ProcessorLink& link, const uint8_t r[kFrameSize]);
void DecodeWindowBorder(ProcessorLink& link, const uint8_t r[kFrameSize]);
void DecodeLayerBorder(ProcessorLink& link, const uint8_t r[kFrameSize]);
void UpdateCanvasSizes(ProcessorLink& link);
// windowLayer from layerOrder in App. Modes index 4 and 5; other codes leave it unchanged.
void DeriveWindowLayer(ProcessorLink& link);
