#pragma once

#include <QColor>
#include <QRgb>
#include <cstdint>

// Colours are 0x00BBGGRR values (red in the low byte), as the device pages and tiles store them.
using ColourRef = std::uint32_t;

constexpr ColourRef Rgb(int red, int green, int blue) {
    return static_cast<ColourRef>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

inline QColor ToQColor(ColourRef colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

constexpr QRgb ToQRgb(ColourRef colour) {
    return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// The system colours and default GUI font of a standard light-grey dialog theme. They are fixed
// so that the raised panels look the same on every desktop; the round button shares the face.
namespace theme {
inline constexpr ColourRef kButtonFace = Rgb(240, 240, 240);
inline constexpr ColourRef kDarkShadow = Rgb(105, 105, 105);
inline constexpr ColourRef kHighlight = Rgb(255, 255, 255);
inline constexpr ColourRef kShadow = Rgb(160, 160, 160);
inline constexpr QRgb kButtonFaceRgb = ToQRgb(kButtonFace);
inline constexpr QRgb kShadowRgb = ToQRgb(kShadow);
// Signed character height of the default GUI font: negative means the em height in pixels.
inline constexpr int kDefaultGuiFontHeight = -11;
}  // namespace theme
