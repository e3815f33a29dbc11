/*
 * Append discards the bytes already taken and adds new ones; Next moves start_ past frames and
 * noise, leaving an incomplete tail for the following Append.
 */
#include "sim_frames.h"

#include <algorithm>

namespace {

constexpr uint8_t kMarker = 0x90;

}  // namespace

void SimFrameReader::Append(const uint8_t* data, size_t size) {
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(start_));
    start_ = 0;
    pending_.insert(pending_.end(), data, data + size);
}

bool SimFrameReader::Next(SimFrame& frame) {
    // start_ never passes the end, so this unsigned subtraction cannot wrap.
    while (pending_.size() - start_ >= frame.size()) {
        const uint8_t* at = pending_.data() + start_;
        if (at[0] == kMarker && at[12] == kMarker) {
            std::copy_n(at, frame.size(), frame.begin());
            start_ += frame.size();
            return true;
        }
        ++start_;
    }
    return false;
}
