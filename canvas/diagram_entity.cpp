/*
 * Implements a canvas item whose edges are kept as doubles in paper units and pass through the
 * SetRect overload for doubles, which applies the size limits and then calls RectChanged. Hit
 * tests work on the truncated rectangle, while painting scales and rounds the exact edges.
 * BeginEdit takes a snapshot that CancelEdit restores and EndEdit drops. Painting has two steps,
 * NotePaint to store the zoom and PaintObject to draw with it.
 */
#include "diagram_entity.h"

CDiagramEntity::CDiagramEntity() {
    // During construction this runs the Clear of this class, not an override, so a derived class
    // has to set up its own fields.
    Clear();
}

// Leaves the type, title, display fields, zoom, selectable flag and any open edit as they are, and
// does not call RectChanged.
void CDiagramEntity::Clear() {
    left = right = top = bottom = 0;
    markerWidth = markerHeight = 8;
    minWidth = minHeight = 1;
    maxWidth = maxHeight = -1;
    selected = false;
    name.clear();
}

// Makes a plain CDiagramEntity, so a derived class must override this to keep its own kind.
std::unique_ptr<CDiagramEntity> CDiagramEntity::Clone() const {
    auto clone = std::make_unique<CDiagramEntity>();
    clone->Copy(*this);
    return clone;
}

// The other entity must not be this one, since Clear runs before its fields are read. The
// selectable flag, zoom and open edit are not copied.
void CDiagramEntity::Copy(const CDiagramEntity& other) {
    Clear();
    markerWidth = other.markerWidth;
    markerHeight = other.markerHeight;
    minWidth = other.minWidth;
    minHeight = other.minHeight;
    maxWidth = other.maxWidth;
    maxHeight = other.maxHeight;
    selected = other.selected;
    type = other.type;
    title = other.title;
    name = other.name;
    scaleX = other.scaleX;
    scaleY = other.scaleY;
    penColor = other.penColor;
    deviceX = other.deviceX;
    deviceY = other.deviceY;
    deviceWidth = other.deviceWidth;
    deviceHeight = other.deviceHeight;
    originX = other.originX;
    originY = other.originY;
    role = other.role;
    channel = other.channel;
    labelStyle = other.labelStyle;
    lastDrawnRect = other.lastDrawnRect;
    splitMode = other.splitMode;
    splitAreaWidth = other.splitAreaWidth;
    splitAreaHeight = other.splitAreaHeight;
    inputName = other.inputName;
    boards = other.boards;
    drawCount = other.drawCount;
    // Comes last so that the copied size limits apply and RectChanged sees the copied fields.
    SetRect(other.left, other.top, other.right, other.bottom);
}

DiagramRect CDiagramEntity::GetRect() const {
    return {Trunc(left), Trunc(top), Trunc(right), Trunc(bottom)};
}

void CDiagramEntity::SetRect(double l, double t, double r, double b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
    // Each check sees the rectangle as the previous one left it.
    if (minWidth != -1 && GetRect().Width() < minWidth) {
        right = left + minWidth;
    }
    if (minHeight != -1 && GetRect().Height() < minHeight) {
        bottom = top + minHeight;
    }
    if (maxWidth != -1 && GetRect().Width() > maxWidth) {
        right = left + maxWidth;
    }
    if (maxHeight != -1 && GetRect().Height() > maxHeight) {
        bottom = top + maxHeight;
    }
    RectChanged();
}

void CDiagramEntity::SetRect(int l, int t, int r, int b) {
    const DiagramRect rect = DiagramRect{l, t, r, b}.Normalized();
    // The casts select the overload for doubles; with plain ints this method would call itself.
    SetRect(static_cast<double>(rect.left), static_cast<double>(rect.top),
            static_cast<double>(rect.right), static_cast<double>(rect.bottom));
}

void CDiagramEntity::MoveRect(double dx, double dy) {
    SetRect(left + dx, top + dy, right + dx, bottom + dy);
}

// The present rectangle keeps its size until the next SetRect.
void CDiagramEntity::SetMinimumSize(int width, int height) {
    minWidth = width;
    minHeight = height;
}

void CDiagramEntity::GetMinimumSize(int& width, int& height) const {
    width = minWidth;
    height = minHeight;
}

void CDiagramEntity::SetMaximumSize(int width, int height) {
    maxWidth = width;
    maxHeight = height;
}

void CDiagramEntity::GetMaximumSize(int& width, int& height) const {
    width = maxWidth;
    height = maxHeight;
}

void CDiagramEntity::Select(bool value) {
    selected = value;
}

// Replaces any earlier snapshot. The values are matched by position, so their order must follow
// the members of EditStart.
void CDiagramEntity::BeginEdit(double, bool resizing) {
    edit = EditStart{resizing, left,        top,          right,         bottom,   deviceX,
                     deviceY,  deviceWidth, deviceHeight, lastDrawnRect, drawCount};
}

void CDiagramEntity::CancelEdit() {
    if (!edit) {
        return;
    }
    // Copied out because the reset destroys the snapshot. The edit is closed before SetRect, so
    // RectChanged finds none open, and the device values are restored afterwards so that they
    // outlast anything RectChanged does to them.
    const EditStart start = *edit;
    edit.reset();
    SetRect(start.left, start.top, start.right, start.bottom);
    deviceX = start.deviceX;
    deviceY = start.deviceY;
    deviceWidth = start.deviceWidth;
    deviceHeight = start.deviceHeight;
    lastDrawnRect = start.lastDrawnRect;
    drawCount = start.drawCount;
}

void CDiagramEntity::EndEdit() {
    edit.reset();
}

// Both sides are normalised, so a rectangle dragged up or to the left still matches.
bool CDiagramEntity::BodyInRect(const DiagramRect& rect) const {
    return GetRect().Normalized().Intersects(rect.Normalized());
}

// With markers of 8 and a rectangle from 0,0 to 100,50, the point 98,48 lies in handles 6, 7 and 9
// and gives 9, while 102,52 lies only in corner 7.
int CDiagramEntity::GetHitCode(int x, int y, const DiagramRect& rect) const {
    int result = rect.Contains(x, y) ? 1 : 0;
    // A later handle wins where handles overlap; handles count outside the rectangle too.
    for (int code = 2; code <= 9; ++code) {
        if (GetSelectionMarkerRect(code, rect).Contains(x, y)) {
            result = code;
        }
    }
    return result;
}

int CDiagramEntity::GetHitCode(int x, int y) const {
    return GetHitCode(x, y, GetRect());
}

std::optional<QCursor> CDiagramEntity::GetCursor(int hitCode) const {
    switch (hitCode) {
        case 1:
            return QCursor(Qt::SizeAllCursor);
        case 2:
        case 7:
            return QCursor(Qt::SizeFDiagCursor);
        case 3:
        case 6:
            return QCursor(Qt::SizeVerCursor);
        case 4:
        case 5:
            return QCursor(Qt::SizeBDiagCursor);
        case 8:
        case 9:
            return QCursor(Qt::SizeHorCursor);
        default:
            return std::nullopt;
    }
}

// Handles 2, 4, 5 and 7 are the corners; 3, 6, 8 and 9 run along a whole edge, so it can be
// gripped anywhere. Halving drops the odd pixel: a marker of 9 becomes 8 wide.
DiagramRect CDiagramEntity::GetSelectionMarkerRect(int hitCode, const DiagramRect& rect) const {
    const int hw = markerWidth / 2;
    const int hh = markerHeight / 2;
    const int l = rect.left;
    const int t = rect.top;
    const int r = rect.right;
    const int b = rect.bottom;
    switch (hitCode) {
        case 2:
            return {l - hw, t - hh, l + hw, t + hh};
        case 3:
            return {l, t - hh, r, t + hh};
        case 4:
            return {r - hw, t - hh, r + hw, t + hh};
        case 5:
            return {l - hw, b - hh, l + hw, b + hh};
        case 6:
            return {l, b - hh, r, b + hh};
        case 7:
            return {r - hw, b - hh, r + hw, b + hh};
        case 8:
            return {l - hw, t, l + hw, b};
        case 9:
            return {r - hw, t, r + hw, b};
        default:
            return {};
    }
}

// Rounding each edge by itself lets neighbours meet: at zoom 0.7, spans 0 to 12 and 12 to 24
// become 0 to 8 and 8 to 17, without gap or overlap.
DiagramRect CDiagramEntity::DrawnRect(double value) const {
    return {Round(left * value), Round(top * value), Round(right * value), Round(bottom * value)};
}

void CDiagramEntity::DrawObject(QPainter& painter, double value) {
    NotePaint(value);
    PaintObject(painter);
}

void CDiagramEntity::NotePaint(double value) {
    zoom = value;
}

void CDiagramEntity::PaintObject(QPainter& painter) {
    const DiagramRect rect = DrawnRect(zoom);
    Draw(painter, rect.left, rect.top, rect.right, rect.bottom);
}

void CDiagramEntity::Draw(QPainter& painter, int l, int t, int r, int b) {
    const DiagramRect rect = DiagramRect{l, t, r, b}.Normalized();
    if (rect.IsEmpty()) {
        return;
    }
    // Filling the whole rectangle is what lets IsOpaque return true; an override of Draw that
    // leaves pixels unpainted must override IsOpaque as well.
    painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
}
