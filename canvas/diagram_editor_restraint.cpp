/*
 * Keeps points, rectangles and the offset of the selection within the paper or its margins.
 * GetBounds supplies the limits, and the other methods change their arguments in place, or leave
 * them alone under RestraintNone. Points are clamped, while rectangles and the selected group are
 * shifted at their full size.
 */
#include <algorithm>
#include <cmath>

#include "diagram_editor.h"

void CDiagramEditor::GetBounds(double& left, double& top, double& right, double& bottom) const {
    const QSize paper = GetPaperSize();
    if (restraint == RestraintMargins) {
        left = marginLeft;
        top = marginTop;
        right = paper.width() - marginRight;
        bottom = paper.height() - marginBottom;
    } else {
        left = 0;
        top = 0;
        right = paper.width();
        bottom = paper.height();
    }
}

void CDiagramEditor::RestrainPoint(double& x, double& y) const {
    if (restraint == RestraintNone) {
        return;
    }
    double left, top, right, bottom;
    GetBounds(left, top, right, bottom);
    // If the margins cross, the left bound wins: bounds of 60 and 40 give 60 for any x.
    x = std::max(left, std::min(x, right));
    y = std::max(top, std::min(y, bottom));
}

// In bounds 0 to 100, edges -10 and 30 become 0 and 40. Edges -10 and 110 become 0 and 120, then
// -20 and 100, so too wide a rectangle ends at the right bound.
void CDiagramEditor::RestrainRect(double& l, double& t, double& r, double& b) const {
    if (restraint == RestraintNone) {
        return;
    }
    double left, top, right, bottom;
    GetBounds(left, top, right, bottom);
    const double width = std::abs(r - l);
    const double height = std::abs(b - t);
    if (l < left) {
        l = left;
        r = l + width;
    }
    if (t < top) {
        t = top;
        b = t + height;
    }
    // Only an inverted rectangle still has r below left here: edges 30 and -10 become 40 and 0.
    if (r < left) {
        r = left;
        l = left + width;
    }
    if (b < top) {
        b = top;
        t = top + height;
    }
    if (r > right) {
        r = right;
        l = r - width;
    }
    if (b > bottom) {
        b = bottom;
        t = b - height;
    }
    if (l > right) {
        l = right;
        r = right - width;
    }
    if (t > bottom) {
        t = bottom;
        b = bottom - height;
    }
}

// Trims one offset for the whole group, so its entities keep their relative places: a group from
// 10 to 50 in bounds 0 to 100 has dx -30 cut to -10.
void CDiagramEditor::RestrainOffset(double& dx, double& dy) const {
    if (restraint == RestraintNone || data == nullptr) {
        return;
    }
    double left, top, right, bottom;
    GetBounds(left, top, right, bottom);
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        if (!entity->IsSelected()) {
            continue;
        }
        const double x1 = std::min(entity->GetLeft(), entity->GetRight()) + dx;
        const double x2 = std::max(entity->GetLeft(), entity->GetRight()) + dx;
        const double y1 = std::min(entity->GetTop(), entity->GetBottom()) + dy;
        const double y2 = std::max(entity->GetTop(), entity->GetBottom()) + dy;
        // The first selected entity sets the extremes; the initial zeros would pull the origin
        // into the group.
        minX = any ? std::min(minX, x1) : x1;
        maxX = any ? std::max(maxX, x2) : x2;
        minY = any ? std::min(minY, y1) : y1;
        maxY = any ? std::max(maxY, y2) : y2;
        any = true;
    }
    if (!any) {
        return;
    }
    // All four use the extremes of the offset as given: a group wider than the bounds ends
    // flush with the right bound.
    if (minX < left) {
        dx += left - minX;
    }
    if (minY < top) {
        dy += top - minY;
    }
    if (maxX > right) {
        dx -= maxX - right;
    }
    if (maxY > bottom) {
        dy -= maxY - bottom;
    }
}
