// The simulator's frame reader and model on any byte stream, split anywhere: the frames
// found do not depend on how the stream was split, each is marked at both ends, and the
// model takes every one of them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sim_frames.h"
#include "simulator.h"

namespace {

std::vector<SimFrame> ReadAll(const std::vector<std::vector<uint8_t>>& pieces) {
    SimFrameReader reader;
    std::vector<SimFrame> frames;
    for (const auto& piece : pieces) {
        reader.Append(piece.data(), piece.size());
        SimFrame frame;
        while (reader.Next(frame)) frames.push_back(frame);
    }
    return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte seeds the cuts; the rest is the stream.
    if (size == 0)
        return 0;
    const std::vector<uint8_t> stream(data + 1, data + size);
    std::vector<std::vector<uint8_t>> pieces;
    unsigned cut = data[0];
    for (size_t at = 0; at < stream.size();) {
        const size_t length = std::min<size_t>(cut % 17, stream.size() - at);
        pieces.emplace_back(stream.begin() + static_cast<long>(at),
                            stream.begin() + static_cast<long>(at + length));
        at += length;
        cut = cut * 33 + 7;
    }
    const std::vector<SimFrame> whole = ReadAll({stream});
    if (ReadAll(pieces) != whole)
        std::abort();

    static Simulator sim;
    for (const SimFrame& frame : whole) {
        if (frame[0] != 0x90 || frame[12] != 0x90)
            std::abort();
        const std::vector<uint8_t> reply = sim.HandleFrame(frame);
        if (!reply.empty() && (reply.size() != 13 || reply[0] != 0x90 || reply[12] != 0x90))
            std::abort();
    }
    sim.ClearReceived();
    return 0;
}
