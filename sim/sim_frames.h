#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim_model.h"

// Cuts the byte stream of one connection into 13-byte frames, however the stream was split
// on its way. A frame starts and ends with the marker; anything else in front of one is noise
// and is dropped a byte at a time, so the reader finds the next frame after a torn one.
class SimFrameReader {
public:
    void Append(const uint8_t* data, size_t size);
    // Takes the next complete frame; false when more bytes are needed.
    bool Next(SimFrame& frame);

private:
    std::vector<uint8_t> pending_;
    size_t start_ = 0;  // bytes of pending_ already taken
};
