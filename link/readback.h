#pragma once

#include <cstdint>

#include "frame.h"

struct ProcessorLink;

enum ReadSubCode : uint8_t {
    kReadStatus = 0x00,
    kReadVersion = 0x01,
    kReadMainLayerWindow = 0x06,
    kReadPipLayerWindow = 0x07,
    kReadPicture = 0x08,
    kReadInputWindow = 0x09,
    kReadOutputWindow = 0x0A,
    kReadLedTotalSize = 0x0B,
    kReadUnitArea = 0x0C,
    kReadWindowBorder = 0x0D,
    kReadLayerBorder = 0x0E,
};

constexpr int kVersionReplyWaitMs = 1000;

// One request 0xFE: sends, pauses, receives. 1 when a whole reply came back.
int ReadRequest(ProcessorLink& link, uint8_t subCode, uint8_t index, uint8_t reply[kFrameSize]);

int StatusRead(ProcessorLink& link);
int PictureRead(ProcessorLink& link);
int WindowPairRead(ProcessorLink& link);
int MosaicRead(ProcessorLink& link);
int ImageWindowsRead(ProcessorLink& link);
int WindowBorderRead(ProcessorLink& link);
int LayerBorderRead(ProcessorLink& link);
int FullReadback(ProcessorLink& link);
int ReadyProbe(ProcessorLink& link);
// The version number, or 0 when the read failed.
int VersionRead(ProcessorLink& link);
