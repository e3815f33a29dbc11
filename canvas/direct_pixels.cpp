/*
 * Fills rectangles and copies opaque images by writing rows of pixels into the image behind a
 * painter. Both public functions first ask FindDirectTarget for that image, the painter's offset
 * in it and the area open to drawing; if it refuses, or their own conditions fail, they hand the
 * same work to the painter. Coordinates are moved by the offset and clipped to the area before a
 * pixel is touched, because raw writes have no bounds check of their own.
 */
#include "direct_pixels.h"

#include <QPaintEngine>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The image a painter draws on, where writing into it directly gives the painter's own pixels.
struct DirectTarget {
    QImage* image = nullptr;
    QPoint offset;  // of the painter's origin, in the image
    QRegion area;   // what the painter may draw on, in the image
};

// Fills target only when it returns true, so callers must test the result before they read any of
// its fields.
bool FindDirectTarget(QPainter& painter, DirectTarget& target) {
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) {
        return false;
    }
    // For a widget this is the window's backing store.
    QPaintDevice* device = engine->paintDevice();
    // This check makes the static_cast below valid: only a device of this type is a QImage.
    if (device == nullptr || device->devType() != QInternal::Image) {
        return false;
    }
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    // All three formats hold one 32-bit QRgb per pixel, and an opaque colour has the same bits in
    // each.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        return false;
    }
    // Includes the shift of a widget within its window's image, not just the painter's own
    // translation. The 1e6 bound below keeps the offset well within int for the casts.
    const QTransform transform = painter.deviceTransform();
    const double dx = transform.dx();
    const double dy = transform.dy();
    // A shared image would be copied on write, away from the buffer the painter draws on.
    if (painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        transform.type() > QTransform::TxTranslate || dx != std::trunc(dx) ||
        dy != std::trunc(dy) || std::abs(dx) > 1e6 || std::abs(dy) > 1e6 ||
        image->devicePixelRatio() != 1.0 || !image->isDetached()) {
        return false;
    }
    target.image = image;
    target.offset = QPoint(static_cast<int>(dx), static_cast<int>(dy));
    // An empty system clip means none: the whole image.
    const QRegion system = engine->systemClip();
    target.area = system.isEmpty() ? QRegion(image->rect()) : system & image->rect();
    return true;
}

// One row past the cache where the processor can; the rest through it.
void CopyRow(uchar* to, const uchar* from, size_t bytes) {
#if defined(__SSE2__)
    // Streaming stores need a 16-byte aligned destination, so single pixels go first until it is
    // reached. For 100 pixels to an address 4 past a boundary, 3 go here, 96 in six blocks of 64
    // bytes, and the last one through the final memcpy.
    for (; bytes >= sizeof(QRgb) && (reinterpret_cast<quintptr>(to) & 15) != 0;
         to += sizeof(QRgb), from += sizeof(QRgb), bytes -= sizeof(QRgb)) {
        std::memcpy(to, from, sizeof(QRgb));
    }
    for (; bytes >= 64; to += 64, from += 64, bytes -= 64) {
        const auto* in = reinterpret_cast<const __m128i*>(from);
        auto* out = reinterpret_cast<__m128i*>(to);
        // Unaligned loads, since only the destination has been aligned; the source may sit
        // differently.
        const __m128i a = _mm_loadu_si128(in);
        const __m128i b = _mm_loadu_si128(in + 1);
        const __m128i c = _mm_loadu_si128(in + 2);
        const __m128i d = _mm_loadu_si128(in + 3);
        _mm_stream_si128(out, a);
        _mm_stream_si128(out + 1, b);
        _mm_stream_si128(out + 2, c);
        _mm_stream_si128(out + 3, d);
    }
#endif
    // Takes the tail of under 64 bytes, or the whole row where SSE2 is not compiled in.
    std::memcpy(to, from, bytes);
}

}  // namespace

void FillSolidRects(QPainter& painter, const std::vector<QRect>& rects, const QColor& colour) {
    DirectTarget target;
    // A translucent colour needs blending, and the loop below clips against one rectangle only, so
    // anything else goes to the painter. The area is read last, after FindDirectTarget has set it.
    if (colour.alpha() != 255 || !FindDirectTarget(painter, target) ||
        target.area.rectCount() != 1) {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRects(rects.data(), static_cast<int>(rects.size()));
        painter.restore();
        return;
    }
    const QRect bounds = target.area.boundingRect();
    const QRgb pixel = colour.rgba();
    // Does not detach the image, as FindDirectTarget accepts only one that is already unshared.
    uchar* bits = target.image->bits();
    const qsizetype stride = target.image->bytesPerLine();
    for (const QRect& rect : rects) {
        // The right and bottom limits are exclusive and built from the size, because
        // QRect::right() is left + width - 1. A rectangle at x 8, 2 wide, with offset 5 and bounds
        // 0..14 gives 13 to min(15, 14): one column.
        const int left = std::max(rect.left() + target.offset.x(), bounds.left());
        const int right = std::min(rect.left() + rect.width() + target.offset.x(),
                                   bounds.left() + bounds.width());
        const int top = std::max(rect.top() + target.offset.y(), bounds.top());
        const int bottom = std::min(rect.top() + rect.height() + target.offset.y(),
                                    bounds.top() + bounds.height());
        // A rectangle outside the bounds sideways has left >= right; std::fill must not be given
        // such a reversed range.
        for (int y = top; y < bottom && left < right; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
            std::fill(row + left, row + right, pixel);
        }
    }
}

void BlitImage(QPainter& painter, const QImage& image) {
    DirectTarget target;
    // Both sides must be RGB32, since the rows are copied byte for byte without conversion or
    // blending.
    if (image.format() != QImage::Format_RGB32 || !FindDirectTarget(painter, target) ||
        target.image->format() != QImage::Format_RGB32) {
        painter.drawImage(0, 0, image);
        return;
    }
    // Limited to the image's own place in the target as well, which keeps the source rows and
    // columns below within the image.
    const QRegion area = target.area & QRect(target.offset, image.size());
    uchar* bits = target.image->bits();
    const qsizetype stride = target.image->bytesPerLine();
    for (const QRect& rect : area) {
        const size_t bytes = static_cast<size_t>(rect.width()) * sizeof(QRgb);
        // QRect::bottom() is the last row itself, hence <=.
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            // The offset is taken off again to find the source pixel: with offset (100, 50),
            // target pixel (120, 60) comes from row 10, column 20.
            CopyRow(bits + y * stride + rect.left() * sizeof(QRgb),
                    image.constScanLine(y - target.offset.y()) +
                        (rect.left() - target.offset.x()) * sizeof(QRgb),
                    bytes);
        }
    }
#if defined(__SSE2__)
    // The streamed rows reach memory before anything reads the window's pixels.
    _mm_sfence();
#endif
}
