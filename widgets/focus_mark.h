#pragma once

#include <QRect>
#include <QRgb>

class QPainter;

// The mark a control shows while it holds the keyboard focus, and only then: a 2-pixel dotted
// ring, black dots on white, drawn inside the control's face. One of the two always stands at
// least 4.5:1 against whatever lies beside it, so it reads on light and dark faces and pages.
void DrawFocusRing(QPainter& painter, const QRect& inside, int cornerRadius);

// Contrast ratio of two colours as accessibility guidelines define it (1 to 21).
double ContrastRatio(QRgb first, QRgb second);
