#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <vector>

// Drawing that writes straight into the 32-bit image a painter draws on, wherever that gives
// the painter's own pixels (raster engine, at most a whole-pixel offset, no clipping of the
// painter's own, plain source-over); anywhere else the painter draws as usual.

// Fills rectangles (of non-negative size) with one colour. Thousands of tiny ones (the dot grid,
// the dotted frame) cost the paint engine far more per call than in pixels.
void FillSolidRects(QPainter& painter, const std::vector<QRect>& rects, const QColor& colour);

// Draws an opaque (RGB32) image with its top-left corner at the painter's origin, as
// drawImage(0, 0, image). Straight into a window's backing store the rows are written past the
// cache: the largest canvas copies millions of pixels per paint, which a cached copy would then
// read back and evict the very image the next paint draws into.
void BlitImage(QPainter& painter, const QImage& image);
