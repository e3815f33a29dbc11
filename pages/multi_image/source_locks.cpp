/*
 * Works out which source buttons are enabled: everything starts enabled, then each shown image's
 * input blocks at most one button of its partner.
 */
#include "source_locks.h"

namespace {

// The input an input excludes in the partner, or -1.
int Excluded(int input) {
    switch (input) {
        case kInputV1:
            return kInputV2;
        case kInputV2:
            return kInputV1;
        case kInputDvi:
            return kInputHdmi;
        case kInputHdmi:
            return kInputDvi;
        default:
            return -1;
    }
}

}  // namespace

// Flipping the lowest bit swaps 0 with 1 and 2 with 3.
int SourcePartner(int image) {
    return image ^ 1;
}

SourceEnables SourceEnablesFor(const int windowInput[4], int imageCount) {
    SourceEnables enabled;
    for (auto& row : enabled) {
        row.fill(true);
    }
    for (int image = 0; image < 4; ++image) {
        const int partner = SourcePartner(image);
        // With three images, image 2 has partner 3, so whatever windowInput[3] still holds blocks
        // nothing.
        if (partner >= imageCount) {
            continue;
        }
        const int blocked = Excluded(windowInput[partner]);
        if (blocked != -1) {
            enabled[static_cast<size_t>(image)][static_cast<size_t>(blocked)] = false;
        }
    }
    return enabled;
}
