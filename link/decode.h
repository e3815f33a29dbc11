#pragma once

#include <cstdint>

struct ProcessorLink;

// The replies of the read requests, decoded straight into the record (no staging copy). Each
// takes the 13 reply bytes r[0..12]; the read sequences in readback.h check the reply first.
void DecodeStatus(ProcessorLink& link, const uint8_t r[13]);
void DecodePicture(ProcessorLink& link, const uint8_t r[13]);
void DecodeLayerWindow(ProcessorLink& link, int slot, const uint8_t r[13]);
void DecodeInputWindow(ProcessorLink& link, const uint8_t r[13]);
void DecodeOutputWindow(ProcessorLink& link, const uint8_t r[13]);
void DecodeLedTotalSize(ProcessorLink& link, const uint8_t r[13]);
void DecodeUnitArea(ProcessorLink& link, const uint8_t r[13]);
void DecodeWindowBorder(ProcessorLink& link, const uint8_t r[13]);
void DecodeLayerBorder(ProcessorLink& link, const uint8_t r[13]);
void UpdateCanvasSizes(ProcessorLink& link);
// windowLayer from layerOrder in App. Modes index 4 and 5; other codes leave it unchanged.
void DeriveWindowLayer(ProcessorLink& link);
