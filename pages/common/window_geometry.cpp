/*
 * Converts window starts between entered and stored form, and checks an entered window against an
 * extent.
 */
#include "window_geometry.h"

EnteredWindow ToEntered(const WindowRect& stored) {
    return {stored.width, stored.height, stored.hStart - kHStartOffset,
            stored.vStart - kVStartOffset};
}

WindowRect ToStored(const EnteredWindow& entered) {
    return {entered.width, entered.height, entered.hStart + kHStartOffset,
            entered.vStart + kVStartOffset};
}

bool EnteredWindowFits(const EnteredWindow& entered, int extentWidth, int extentHeight) {
    // 64-bit sums: the fields take any number the operator types.
    const long long w = entered.width;
    const long long h = entered.height;
    const long long x = static_cast<long long>(entered.hStart) + kHStartOffset;
    const long long y = static_cast<long long>(entered.vStart) + kVStartOffset;
    // For an extent of 1920 x 1080 the largest size is 1856 x 1064; at that size hStart may run
    // from -32 to 32 and vStart from -8 to 8.
    return w >= 0 && h >= 0 && w <= extentWidth - 64LL && w + x <= extentWidth &&
           h <= extentHeight - 16LL && h + y <= extentHeight && x >= 0 && y >= 0;
}
