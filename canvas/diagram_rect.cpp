/*
 * Puts reversed rectangle edges in order and tests two rectangles for overlap.
 */
#include "diagram_rect.h"

#include <algorithm>
#include <utility>

DiagramRect DiagramRect::Normalized() const {
    DiagramRect rect = *this;
    if (rect.left > rect.right) {
        std::swap(rect.left, rect.right);
    }
    if (rect.top > rect.bottom) {
        std::swap(rect.top, rect.bottom);
    }
    return rect;
}

// Strict comparisons: 0..10 and 10..20 only touch, and 10 < 10 is false.
bool DiagramRect::Intersects(const DiagramRect& other) const {
    return std::max(left, other.left) < std::min(right, other.right) &&
           std::max(top, other.top) < std::min(bottom, other.bottom);
}
