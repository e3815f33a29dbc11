/*
 * Measures a font once and converts dialog units to pixels with the two stored sizes; the
 * rectangle and size conversions all go through X and Y.
 */
#include "dialog_units.h"

#include <QFontMetrics>
#include <QWidget>
#include <cmath>

namespace {

int Scale(int units, int base, int divisor) {
    return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
    QFontMetrics metrics(font);
    // The average width is taken over the alphabet in both cases, rounded, as dialog units
    // have always been measured.
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halves the width per letter pair, rounding up: 338 pixels give 338 / 26 = 13, then 14 / 2 =
    // 7.
    baseX = (alphabet / 26 + 1) / 2;
    baseY = metrics.height();
    if (baseX < 1) {
        baseX = 1;
    }
    if (baseY < 1) {
        baseY = 1;
    }
}

int DialogUnits::X(int units) const {
    return Scale(units, baseX, 4);
}

int DialogUnits::Y(int units) const {
    return Scale(units, baseY, 8);
}

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
    // Scales both edges and subtracts, so neighbouring rectangles meet without gaps. With baseX 7,
    // units 1 to 2 span pixels 2 to 4.
    const int left = X(x);
    const int top = Y(y);
    return QRect(left, top, X(x + width) - left, Y(y + height) - top);
}

QSize DialogUnits::Size(int width, int height) const {
    return QSize(X(width), Y(height));
}

void DialogUnits::Place(QWidget* child, int x, int y, int width, int height) const {
    child->setGeometry(ToPixels(x, y, width, height));
}

void DialogUnits::Place(QWidget* child, const QRect& rect) const {
    Place(child, rect.x(), rect.y(), rect.width(), rect.height());
}
