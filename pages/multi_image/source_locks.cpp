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

bool Pairable(int input) {
    return Excluded(input) != -1;
}

// The partner's four pairable buttons by the input shown: the excluded one disabled, the rest
// enabled.
void LockPartner(int image, int input, SourceEnables& enabled) {
    auto& partner = enabled[static_cast<size_t>(SourcePartner(image))];
    for (int code : {kInputV1, kInputV2, kInputDvi, kInputHdmi}) {
        partner[static_cast<size_t>(code)] = code != Excluded(input);
    }
}

}  // namespace

int SourcePartner(int image) {
    return image ^ 1;
}

void ApplySourceLock(int image, const int windowInput[4], SourceEnables& enabled) {
    const int input = windowInput[image];
    if (Pairable(input)) {
        LockPartner(image, input, enabled);
        return;
    }
    if (input < 0 || input >= kInputCount) {
        return;
    }
    // VGA or SDI frees the partner, and the image's own buttons unless the partner blocks them.
    auto& partner = enabled[static_cast<size_t>(SourcePartner(image))];
    auto& own = enabled[static_cast<size_t>(image)];
    const int blocked = Excluded(windowInput[SourcePartner(image)]);
    for (int code : {kInputV1, kInputV2, kInputDvi, kInputHdmi}) {
        partner[static_cast<size_t>(code)] = true;
        if (code != blocked) {
            own[static_cast<size_t>(code)] = true;
        }
    }
}

void ApplyAllSourceLocks(const int windowInput[4], SourceEnables& enabled) {
    for (int image = 0; image < 4; ++image) {
        if (Pairable(windowInput[image])) {
            LockPartner(image, windowInput[image], enabled);
        }
    }
}
