#pragma once

#include <QRgb>

// The program draws in a fixed light-grey theme rather than the desktop's colours, so the
// round buttons look the same everywhere.
constexpr QRgb kButtonFaceColour = 0xFFF0F0F0;    // button face (240, 240, 240)
constexpr QRgb kButtonShadowColour = 0xFFA0A0A0;  // button shadow (160, 160, 160)
