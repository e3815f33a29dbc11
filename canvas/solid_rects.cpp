/*
 * Fills a list of rectangles with one colour by one of two routes. DirectTarget decides whether
 * the painter's image can be written to directly and hands back that image with the painter's
 * whole-pixel offset. FillSolidRects then clips each rectangle to the image and fills its rows, or
 * falls back to drawRects when it got null.
 */
#include "solid_rects.h"

#include <QImage>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

// The image the painter draws on, when writing into it directly gives the painter's own pixels.
QImage* DirectTarget(QPainter& painter, const QColor& colour, QPoint& offset) {
    QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    // With alpha 255 these three formats hold the same 32-bit value for a colour, premultiplied or
    // not, so one QRgb suits them all.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        return nullptr;
    }
    const QTransform transform = painter.deviceTransform();
    const double dx = transform.dx();
    const double dy = transform.dy();
    // A shared image would be copied on write, away from the buffer the painter draws on.
    if (colour.alpha() != 255 || painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        transform.type() > QTransform::TxTranslate || dx != std::trunc(dx) ||
        dy != std::trunc(dy) || std::abs(dx) > 1e9 || std::abs(dy) > 1e9 ||
        image->devicePixelRatio() != 1.0 || !image->isDetached()) {
        return nullptr;
    }
    // The tests above leave whole numbers of at most 1e9 in size, so the casts to int neither
    // round nor overflow.
    offset = QPoint(static_cast<int>(dx), static_cast<int>(dy));
    return image;
}

}  // namespace

void FillSolidRects(QPainter& painter, const std::vector<QRect>& rects, const QColor& colour) {
    QPoint offset;
    QImage* image = DirectTarget(painter, colour, offset);
    if (image == nullptr) {
        // Saving and restoring keeps the caller's pen and brush as they were.
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRects(rects.data(), static_cast<int>(rects.size()));
        painter.restore();
        return;
    }
    const int width = image->width();
    const int height = image->height();
    const QRgb pixel = colour.rgba();
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (const QRect& rect : rects) {
        const int left = std::max(rect.left() + offset.x(), 0);
        // The right and bottom edges are exclusive. A rect at left 3, width 2, offset -4 gives
        // left 0 and right 1, so one column is filled.
        const int right = std::min(rect.left() + rect.width() + offset.x(), width);
        const int top = std::max(rect.top() + offset.y(), 0);
        const int bottom = std::min(rect.top() + rect.height() + offset.y(), height);
        // A rect wholly beside the image gives left >= right, and std::fill must not get such a
        // reversed range.
        for (int y = top; y < bottom && left < right; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
            std::fill(row + left, row + right, pixel);
        }
    }
}
