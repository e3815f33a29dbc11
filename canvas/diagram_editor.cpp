#include "diagram_editor.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

int Trunc(double value) {
    return static_cast<int>(value);
}

int Round(double value) {
    return static_cast<int>(value + 0.5);
}

}  // namespace

CDiagramEditor::CDiagramEditor() {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    viewport()->setMouseTracking(true);
    // Every pixel comes from the off-screen image; Qt need not clear the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    panCursors = {QCursor(Qt::SizeVerCursor), QCursor(Qt::SizeBDiagCursor),
                  QCursor(Qt::SizeHorCursor), QCursor(Qt::SizeFDiagCursor),
                  QCursor(Qt::SizeVerCursor), QCursor(Qt::SizeBDiagCursor),
                  QCursor(Qt::SizeHorCursor), QCursor(Qt::SizeFDiagCursor)};
    Clear();
}

CDiagramEditor::~CDiagramEditor() = default;

bool CDiagramEditor::Create(const QRect& rect, QWidget* parent,
                            CDiagramEntityContainer* container) {
    if (container != nullptr) {
        internalData.reset();
        data = container;
    } else {
        internalData = std::make_unique<CDiagramEntityContainer>();
        data = internalData.get();
    }
    setParent(parent);
    setGeometry(rect);

    const QSize client = GetClientSize();
    const QSize reported = GetPaperSize();
    int width = data->paperWidth != 0 ? data->paperWidth : client.width();
    int height = data->paperHeight != 0 ? data->paperHeight : client.height();
    if (data->paperWidth == 0 && client.isNull() && reported.height() == 0) {
        width = rect.width();
        height = rect.height();
    }
    if (QSize(width, height) != reported) {
        data->paperWidth = width;
        data->paperHeight = height;
        data->modified = true;
        RebuildScrollBars();
        Redraw();
    }
    show();
    return true;
}

void CDiagramEditor::Clear() {
    selectionRect = {};
    shownBand.reset();
    zoom = 1.0;
    interactMode = kModeNone;
    subMode = 0;
    dragOffsetX = dragOffsetY = 0;
    dragAnchor = nullptr;
    panTimer.stop();
    panning = false;
    if (data != nullptr) {
        RebuildScrollBars();
        SetHScroll(0);
        SetVScroll(0);
        Redraw();
    }
}

void CDiagramEditor::SetZoom(double value) {
    zoom = std::max(std::clamp(value, zoomMin, zoomMax), kSmallestZoom);
    RebuildScrollBars();
    Redraw();
}

void CDiagramEditor::AddObject(CDiagramEntity* entity) {
    if (data != nullptr) {
        data->Add(entity);
    }
}

void CDiagramEditor::MoveObject(CDiagramEntity* entity, const DiagramRect& rect) {
    entity->SetRect(rect);
}

void CDiagramEditor::UnselectAll() {
    if (data != nullptr) {
        data->UnselectAll();
    }
}

CDiagramEntity* CDiagramEditor::GetSelectedObject() const {
    if (data == nullptr) {
        return nullptr;
    }
    for (int index = data->GetSize() - 1; index >= 0; --index) {
        CDiagramEntity* entity = data->GetAt(index);
        if (entity->IsSelected()) {
            return entity;
        }
    }
    return nullptr;
}

void CDiagramEditor::MoveSelectedUp() {
    if (data != nullptr && data->GetSelectCount() == 1) {
        data->Up(GetSelectedObject());
        Redraw();
    }
}

void CDiagramEditor::MoveSelectedDown() {
    if (data != nullptr && data->GetSelectCount() == 1) {
        data->Down(GetSelectedObject());
        Redraw();
    }
}

void CDiagramEditor::BringSelectedToFront() {
    if (data != nullptr && data->GetSelectCount() == 1) {
        data->Front(GetSelectedObject());
        Redraw();
    }
}

void CDiagramEditor::SendSelectedToBottom() {
    if (data != nullptr && data->GetSelectCount() == 1) {
        data->Bottom(GetSelectedObject());
        Redraw();
    }
}

void CDiagramEditor::SetHScroll(int position) {
    horizontalScrollBar()->setValue(std::max(position, 0));
}

void CDiagramEditor::SetVScroll(int position) {
    verticalScrollBar()->setValue(std::max(position, 0));
}

int CDiagramEditor::GetHScroll() const {
    return horizontalScrollBar()->value();
}

int CDiagramEditor::GetVScroll() const {
    return verticalScrollBar()->value();
}

bool CDiagramEditor::HasHScrollBar() const {
    return horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

bool CDiagramEditor::HasVScrollBar() const {
    return verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

QSize CDiagramEditor::GetClientSize() const {
    // Worked out from the bars rather than read from the viewport, which Qt lays out late
    // while the page is still hidden.
    return ClientSizeWith(HasHScrollBar(), HasVScrollBar());
}

QSize CDiagramEditor::GetPaperSize() const {
    return PaperSizeFor(GetClientSize());
}

void CDiagramEditor::SetMargins(int left, int top, int right, int bottom) {
    marginLeft = left;
    marginTop = top;
    marginRight = right;
    marginBottom = bottom;
}

QSize CDiagramEditor::ClientSizeWith(bool hbar, bool vbar) const {
    QSize size = contentsRect().size();
    if (vbar) {
        size.rwidth() -= verticalScrollBar()->sizeHint().width();
    }
    if (hbar) {
        size.rheight() -= horizontalScrollBar()->sizeHint().height();
    }
    return size.expandedTo(QSize(0, 0));
}

QSize CDiagramEditor::PaperSizeFor(const QSize& client) const {
    if (data == nullptr) {
        return client;
    }
    return {data->paperWidth != 0 ? data->paperWidth : client.width(),
            data->paperHeight != 0 ? data->paperHeight : client.height()};
}

void CDiagramEditor::RebuildScrollBars() {
    if (rebuildingScrollBars) {
        return;
    }
    rebuildingScrollBars = true;
    // Worked out from a window without bars each time: a bar that comes takes client room and
    // may call for the other one, and bars that are no longer needed must not hold each other.
    bool wantH = false;
    bool wantV = false;
    for (int pass = 0; pass < 3; ++pass) {
        const QSize client = ClientSizeWith(wantH, wantV);
        const QSize paper = PaperSizeFor(client);
        const bool needH = Round(paper.width() * zoom) > client.width();
        const bool needV = Round(paper.height() * zoom) > client.height();
        if (needH == wantH && needV == wantV) {
            break;
        }
        wantH = wantH || needH;
        wantV = wantV || needV;
    }
    setHorizontalScrollBarPolicy(wantH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(wantV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const QSize client = GetClientSize();
    const QSize paper = GetPaperSize();
    // Range 0..zoomed size with a page of the client size: the last position shows the paper's
    // extra pixel column and row.
    QScrollBar* hbar = horizontalScrollBar();
    hbar->setRange(0, wantH ? Round(paper.width() * zoom) + 1 - client.width() : 0);
    hbar->setPageStep(wantH ? client.width() : 0);
    QScrollBar* vbar = verticalScrollBar();
    vbar->setRange(0, wantV ? Round(paper.height() * zoom) + 1 - client.height() : 0);
    vbar->setPageStep(wantV ? client.height() : 0);
    rebuildingScrollBars = false;
}

void CDiagramEditor::OnSize() {
    RebuildScrollBars();
}

void CDiagramEditor::scrollContentsBy(int, int) {
    if (!rebuildingScrollBars) {
        Redraw();
    }
}

QPoint CDiagramEditor::VirtualToScreen(double x, double y) const {
    return {Trunc(x * zoom - GetHScroll() + 0.5), Trunc(y * zoom - GetVScroll() + 0.5)};
}

DiagramRect CDiagramEditor::VirtualToScreen(const DiagramRect& rect) const {
    const DiagramRect normal = rect.Normalized();
    const QPoint topLeft = VirtualToScreen(normal.left, normal.top);
    const QPoint bottomRight = VirtualToScreen(normal.right, normal.bottom);
    return {topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
}

QPoint CDiagramEditor::ScreenToVirtual(int x, int y) const {
    return {Trunc((x + GetHScroll()) / zoom + 0.5), Trunc((y + GetVScroll()) / zoom + 0.5)};
}

void CDiagramEditor::Redraw() {
    viewport()->repaint();
}

const QImage& CDiagramEditor::RenderOffscreen() {
    const QSize client = viewport()->size();
    if (offscreen.size() != client) {
        offscreen = QImage(client, QImage::Format_RGB32);
    }
    if (offscreen.isNull()) {
        return offscreen;
    }
    const QSize paper = GetPaperSize();
    const DiagramRect paperRect{0, 0, Round(paper.width() * zoom) + 1,
                                Round(paper.height() * zoom) + 1};
    // The background covers the paper opaquely, so only the rest of the client needs the
    // outside colour: the same pixels for one full-size fill less on the largest papers.
    const QRegion outside =
        QRegion(QRect(QPoint(0, 0), client)) -
        QRegion(QRect(-GetHScroll(), -GetVScroll(), paperRect.Width(), paperRect.Height()));
    QPainter painter(&offscreen);
    EraseBackground(painter, outside);
    painter.translate(-GetHScroll(), -GetVScroll());
    Draw(painter, paperRect, zoom);
    return offscreen;
}

void CDiagramEditor::paintEvent(QPaintEvent*) {
    if (!bandOnlyPaint || offscreen.size() != viewport()->size()) {
        RenderOffscreen();
    }
    bandOnlyPaint = false;
    QPainter painter(viewport());
    painter.drawImage(0, 0, offscreen);
    DrawSelectionBand(painter);
}

void CDiagramEditor::Draw(QPainter& painter, const DiagramRect& paper, double value) {
    // What opaque entities cover would be painted over at once; leaving it out keeps the
    // largest papers within one fill of the image per paint.
    QRegion hidden;
    if (data != nullptr) {
        for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
            const DiagramRect rect = entity->DrawnRect(value);
            if (entity->IsOpaque() && rect.left < rect.right && rect.top < rect.bottom) {
                hidden += QRect(rect.left, rect.top, rect.Width(), rect.Height());
            }
        }
    }
    if (!hidden.isEmpty()) {
        // The frame may reach beyond the paper: only the covered parts are left out.
        const QRect surface(0, 0, painter.device()->width(), painter.device()->height());
        painter.setClipRegion(QRegion(painter.transform().inverted().mapRect(surface)) - hidden);
    }
    DrawBackground(painter, paper);
    if (gridVisible) {
        DrawGrid(painter, paper, value);
    }
    painter.setClipping(false);
    DrawObjects(painter, value);
    if (panning) {
        DrawPanningMarker(painter);
    }
}

void CDiagramEditor::EraseBackground(QPainter& painter, const QRegion& area) {
    const QColor colour = ToQColor(outsideColor);
    for (const QRect& rect : area) {
        painter.fillRect(rect, colour);
    }
}

void CDiagramEditor::DrawBackground(QPainter& painter, const DiagramRect& paper) {
    painter.fillRect(QRect(paper.left, paper.top, paper.Width(), paper.Height()),
                     ToQColor(backgroundColor));
}

void CDiagramEditor::DrawGrid(QPainter& painter, const DiagramRect& paper, double value) {
    const QSize size = GetPaperSize();
    painter.setPen(QPen(ToQColor(gridColor), 0));
    for (int i = 0; i <= size.width() / gridSizeX; ++i) {
        const int x = Round(i * gridSizeX * value);
        painter.drawLine(x, paper.top, x, paper.bottom);
    }
    for (int i = 0; i <= size.height() / gridSizeY; ++i) {
        const int y = Round(i * gridSizeY * value);
        painter.drawLine(paper.left, y, paper.right, y);
    }
}

void CDiagramEditor::DrawObjects(QPainter& painter, double value) {
    if (data == nullptr) {
        return;
    }
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        entity->DrawObject(painter, value);
    }
}

void CDiagramEditor::DrawPanningMarker(QPainter& painter) {
    // The marker stays where the middle button was pressed, whatever the scroll position.
    const QPoint centre(panAnchorX + GetHScroll(), panAnchorY + GetVScroll());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(128, 128, 128), 0));
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, 16, 16);
    painter.setBrush(QColor(192, 192, 192));
    painter.drawEllipse(centre, 4, 4);
}

void CDiagramEditor::DrawSelectionBand(QPainter& painter) const {
    if (!shownBand) {
        return;
    }
    const DiagramRect band = shownBand->Normalized();
    // An inverting dotted outline, like a focus rectangle.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(band.left, band.top, band.Width() - 1, band.Height() - 1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void CDiagramEditor::ShowBand(const DiagramRect& band) {
    shownBand.reset();
    if (!band.Normalized().IsEmpty()) {
        shownBand = band;
    }
    bandOnlyPaint = true;
    viewport()->repaint();
}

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
    x = std::max(left, std::min(x, right));
    y = std::max(top, std::min(y, bottom));
}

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
