/*
 * Checks that FillSolidRects and BlitImage leave the same pixels as QPainter's fillRect and
 * drawImage. Draw runs one drawing step on a fresh image with a given format, offset and clip, and
 * each test calls it twice, with the painter's own function and with the direct one, and compares
 * the whole images. The formats, clips and translucent colours are varied so that the results must
 * agree whichever way the pixels are written.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "direct_pixels.h"

namespace {

// Small rectangles inside, across and beyond every edge of a 40 x 30 image.
const std::vector<QRect> kRects = {
    {5, 5, 2, 2},    {0, 0, 1, 1},    {-1, 10, 2, 2}, {38, -1, 2, 2}, {39, 29, 2, 2},
    {-5, -5, 3, 3},  {45, 10, 2, 2},  {10, 35, 2, 2}, {12, 12, 0, 3}, {20, 8, 15, 1},
    {30, 20, 1, 12}, {-3, 25, 50, 2}, {7, -4, 3, 40}, {16, 16, 2, 2}, {17, 17, 2, 2},
};

// Draws on a painter set up as given, then a red point: the painter must go on drawing where the
// drawing left it.
template <typename Drawing>
QImage Draw(QImage::Format format, QPoint offset, const QRect& clip, Drawing drawing) {
    QImage image(40, 30, format);
    image.fill(QColor(10, 20, 30));
    QPainter painter(&image);
    // The offset is set before the clip, so the clip rectangle is given in the shifted
    // coordinates, like the drawing itself. A null rectangle stands for no clip.
    painter.translate(offset);
    if (!clip.isNull()) {
        painter.setClipRect(clip);
    }
    drawing(painter);
    painter.setPen(Qt::red);
    painter.drawPoint(5, 4);
    // Ends the painting before the image is returned, so that no painter is still active on it.
    painter.end();
    return image;
}

// The list holds an empty rectangle, which must paint nothing, and some that lie partly or wholly
// outside. The squares at (16, 16) and (17, 17) share the pixel (17, 17), so the translucent
// colour has to be blended there twice, just as the painter does it.
TEST(FillSolidRects, SamePixelsAsThePainter) {
    const struct {
        const char* name;
        QImage::Format format;
        QPoint offset;
        QColor colour;
        QRect clip;
    } cases[] = {
        {"plain", QImage::Format_RGB32, {0, 0}, Qt::white, {}},
        {"scrolled", QImage::Format_RGB32, {-7, 3}, Qt::black, {}},
        {"scrolled up", QImage::Format_RGB32, {5, -4}, QColor(169, 169, 169), {}},
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, {-2, -2}, Qt::white, {}},
        {"clipped", QImage::Format_RGB32, {1, 1}, Qt::white, {3, 3, 20, 15}},
        {"translucent", QImage::Format_RGB32, {0, 0}, QColor(255, 0, 0, 128), {}},
        {"other format", QImage::Format_RGB888, {-1, 2}, Qt::white, {}},
    };
    for (const auto& c : cases) {
        const QImage painted = Draw(c.format, c.offset, c.clip, [&c](QPainter& painter) {
            for (const QRect& rect : kRects) {
                painter.fillRect(rect, c.colour);
            }
        });
        const QImage filled = Draw(c.format, c.offset, c.clip, [&c](QPainter& painter) {
            FillSolidRects(painter, kRects, c.colour);
        });
        EXPECT_EQ(filled, painted) << c.name;
    }
}

// QImage copies share their data, so code that writes pixels directly must first give the painted
// image data of its own. Otherwise the white square would show up in the earlier copy too.
TEST(FillSolidRects, AnEarlierCopyOfTheImageKeepsItsPixels) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QImage earlier = image;  // shares the pixels until one of them is written
    QPainter painter(&image);
    FillSolidRects(painter, {QRect(2, 2, 3, 3)}, Qt::white);
    painter.end();
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255));
    EXPECT_EQ(earlier.pixel(3, 3), qRgb(0, 0, 0));
}

// The 24 by 18 source lies inside the 40 by 30 target at offset (5, 3) and runs over its edges at
// (-7, -4) and (30, 20).
TEST(BlitImage, SamePixelsAsDrawImage) {
    const struct {
        const char* name;
        QImage::Format target;
        QImage::Format source;
        int alpha;
        QPoint offset;
        QRect clip;
    } cases[] = {
        {"inside", QImage::Format_RGB32, QImage::Format_RGB32, 255, {5, 3}, {}},
        {"across the top left", QImage::Format_RGB32, QImage::Format_RGB32, 255, {-7, -4}, {}},
        {"across the bottom right", QImage::Format_RGB32, QImage::Format_RGB32, 255, {30, 20}, {}},
        {"clipped", QImage::Format_RGB32, QImage::Format_RGB32, 255, {2, 2}, {4, 5, 9, 30}},
        {"other target",
         QImage::Format_ARGB32_Premultiplied,
         QImage::Format_RGB32,
         255,
         {1, 1},
         {}},
        {"translucent source", QImage::Format_RGB32, QImage::Format_ARGB32, 100, {1, 1}, {}},
    };
    for (const auto& c : cases) {
        QImage image(24, 18, c.source);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Gives neighbouring pixels different colours, so a shift by one pixel shows. Red
                // reaches 230 and green 221; only the product needs the modulo, as 23 * 17 = 391.
                image.setPixelColor(x, y, QColor(x * 10, y * 13, (x * y) % 256, c.alpha));
            }
        }
        const QImage drawn = Draw(c.target, c.offset, c.clip,
                                  [&image](QPainter& painter) { painter.drawImage(0, 0, image); });
        const QImage blitted = Draw(c.target, c.offset, c.clip,
                                    [&image](QPainter& painter) { BlitImage(painter, image); });
        EXPECT_EQ(blitted, drawn) << c.name;
    }
}

}  // namespace
