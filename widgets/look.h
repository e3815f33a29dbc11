#pragma once

#include <QRgb>

// The look the program was started with: the seed's colours, or (--high-contrast) a look in
// which the tile titles, the latched ring and the disabled captions stand out enough for
// operators with low vision: 4.5:1 for text and 3:1 for marks against what lies beside them.
// Chosen once, before the first window is made; what is already drawn keeps its colours.
void SetHighContrastLook(bool on);
bool HighContrastLook();

namespace look {
// Dark green: 6.9:1 against the page's grey, where the seed's green has 1.2:1.
inline constexpr QRgb kHighContrastLatchedRing = qRgb(0, 100, 0);
// 5.9:1 on the disabled face, where the seed's grey has 3.5:1; still lighter than black.
inline constexpr QRgb kHighContrastDisabledCaption = qRgb(92, 92, 92);
// Dark red: 5.7:1 on the tile's grey title band, where the seed's red has 2.3:1.
inline constexpr QRgb kHighContrastTileTitle = qRgb(139, 0, 0);
}  // namespace look
