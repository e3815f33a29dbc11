#include "focus_mark.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kRingWidthPx = 2;

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb colour) {
    return 0.2126 * Linear(qRed(colour)) + 0.7152 * Linear(qGreen(colour)) +
           0.0722 * Linear(qBlue(colour));
}

}  // namespace

void DrawFocusRing(QPainter& painter, const QRect& inside, int cornerRadius) {
    if (inside.width() < 2 * kRingWidthPx || inside.height() < 2 * kRingWidthPx) {
        return;
    }
    painter.save();
    // Without antialiasing the ring is the same pixels on every platform.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path: half a width in, so the ring stays inside `inside`.
    const QRectF path = QRectF(inside).adjusted(1, 1, -1, -1);
    const qreal radius = std::max(0, cornerRadius - kRingWidthPx / 2);
    QPen pen(Qt::white, kRingWidthPx, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRoundedRect(path, radius, radius);
    pen.setColor(Qt::black);
    pen.setDashPattern({1.0, 1.0});
    painter.setPen(pen);
    painter.drawRoundedRect(path, radius, radius);
    painter.restore();
}

double ContrastRatio(QRgb first, QRgb second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
