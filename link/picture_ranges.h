#pragma once

// The values the processor accepts for its picture settings, as the Colour page and vuz460ctl
// check them before anything is sent.
struct ValueRange {
    int low;
    int high;
    constexpr bool Holds(int value) const { return value >= low && value <= high; }
};

constexpr ValueRange kPictureValueRange{0, 100};     // input brightness, contrast, colour
constexpr ValueRange kOutputBrightnessRange{0, 32};  // output brightness
constexpr ValueRange kBorderColourRange{0, 255};     // red, green, blue of a border
constexpr ValueRange kBorderWidthRange{1, 10};       // a border that is drawn is 1 pixel at least
// A width typed or switched on with "Open" may be 0: the processor then draws no border.
constexpr ValueRange kBorderWidthOpenRange{0, 10};
