#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <vector>

// Fills rectangles (of non-negative size) with one colour, pixel for pixel as the painter would.
// Thousands of tiny ones (the dot grid, the dotted frame) cost the paint engine far more per call
// than in pixels, so when an opaque colour goes unclipped onto a 32-bit image with at most a
// whole-pixel offset, the pixels are written straight into the image.
void FillSolidRects(QPainter& painter, const std::vector<QRect>& rects, const QColor& colour);
