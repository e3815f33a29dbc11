/*
 * Shows a container of entities through a scrolled and zoomed viewport and maps between paper
 * units and viewport pixels. Create binds the container, and the calls that read it check for null
 * because Clear already runs in the constructor. A change of zoom or window size goes through
 * RebuildScrollBars, whose scroll bar policies and ranges then decide the client size, the paper
 * size and the scroll offsets used by both conversions. Selection and stacking calls are passed on
 * to the container.
 */
#include "diagram_editor.h"

#include <QScrollBar>
#include <algorithm>

#include "canvas_accessible.h"

CDiagramEditor::CDiagramEditor() {
    // Before anything could ask for the canvas's interface.
    InstallCanvasAccessible();
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scroll positions are screen pixels, so one step moves the view by one pixel at any zoom.
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    // Move events arrive with no button held, too.
    viewport()->setMouseTracking(true);
    // The right button selects; it opens no menu, not even the page's.
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    // Every pixel comes from the off-screen image; Qt need not clear the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // Neighbouring entries are 45 degrees apart, and an entry shares its shape with the one four
    // places on, its opposite direction.
    panCursors = {QCursor(Qt::SizeVerCursor), QCursor(Qt::SizeBDiagCursor),
                  QCursor(Qt::SizeHorCursor), QCursor(Qt::SizeFDiagCursor),
                  QCursor(Qt::SizeVerCursor), QCursor(Qt::SizeBDiagCursor),
                  QCursor(Qt::SizeHorCursor), QCursor(Qt::SizeFDiagCursor)};
    Clear();
}

CDiagramEditor::~CDiagramEditor() = default;

// A container passed in stays the caller's and must outlive its use here; null makes the canvas
// own a fresh one.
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

    // Measured after setGeometry, since the client size comes from the new window rectangle.
    const QSize client = GetClientSize();
    const QSize reported = GetPaperSize();
    int width = data->paperWidth != 0 ? data->paperWidth : client.width();
    int height = data->paperHeight != 0 ? data->paperHeight : client.height();
    // With no client area and no paper size there is nothing to derive the paper from, so it takes
    // the requested rectangle.
    if (data->paperWidth == 0 && client.isNull() && reported.height() == 0) {
        width = rect.width();
        height = rect.height();
    }
    // Only the fallback above can differ from the reported size. Otherwise a paper dimension of 0
    // stays 0 and keeps following the client area.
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

// Resets the view and any interaction under way; the entities stay. The zoom is set before the
// bars are rebuilt because their ranges depend on it.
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
    // The floor is applied last, so it wins over both limits; ScreenToVirtual divides by this
    // value. zoomMin must not exceed zoomMax.
    zoom = std::max(std::clamp(value, zoomMin, zoomMax), kSmallestZoom);
    RebuildScrollBars();
    Redraw();
}

// Without a container the entity is not taken and stays with the caller.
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
    // Searched from the end, so of several selected entities the one with the highest index is
    // returned.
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
    // Qt also caps the value at the bar's maximum, which is 0 when no bar is needed.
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
    // The policy set by RebuildScrollBars is the record; the bar's visibility would be false on a
    // hidden page.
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

// Client size as it would be with the given bars, so that RebuildScrollBars can try a combination
// before applying it.
QSize CDiagramEditor::ClientSizeWith(bool hbar, bool vbar) const {
    QSize size = contentsRect().size();
    if (vbar) {
        size.rwidth() -= verticalScrollBar()->sizeHint().width();
    }
    if (hbar) {
        size.rheight() -= horizontalScrollBar()->sizeHint().height();
    }
    // A window narrower than a bar gives 0, not a negative size.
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
    // Changing policies and ranges can resize or scroll the view and lead back here.
    if (rebuildingScrollBars) {
        return;
    }
    rebuildingScrollBars = true;
    // Worked out from a window without bars each time: a bar that comes takes client room and
    // may call for the other one, and bars that are no longer needed must not hold each other.
    bool wantH = false;
    bool wantV = false;
    // Flags only turn on, so three passes settle it. With a 100x100 window, 15-pixel bars and
    // 110x90 paper at zoom 1, the first pass adds the horizontal bar, the second finds 90 > 85 and
    // adds the vertical one, and the third agrees.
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
    // Read again after the policies are set, because GetClientSize depends on them.
    const QSize client = GetClientSize();
    const QSize paper = GetPaperSize();
    // Range 0..zoomed size with a page of the client size: the last position shows the paper's
    // extra pixel column and row.
    QScrollBar* hbar = horizontalScrollBar();
    // Paper 1000 wide at zoom 0.5 in a 400-pixel client gives a maximum of 500 + 1 - 400 = 101.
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
    // A new range can shift the position during a rebuild; SetZoom, Clear and Create repaint once
    // afterwards instead.
    if (!rebuildingScrollBars) {
        Redraw();
    }
}

QPoint CDiagramEditor::VirtualToScreen(double x, double y) const {
    // At zoom 1.5 and scroll 10, x = 25 gives 37.5 - 10 + 0.5 = 28.
    return {Trunc(x * zoom - GetHScroll() + 0.5), Trunc(y * zoom - GetVScroll() + 0.5)};
}

DiagramRect CDiagramEditor::VirtualToScreen(const DiagramRect& rect) const {
    // Corners are converted separately rather than as a size, so tiles that share an edge on paper
    // share it on screen.
    const DiagramRect normal = rect.Normalized();
    const QPoint topLeft = VirtualToScreen(normal.left, normal.top);
    const QPoint bottomRight = VirtualToScreen(normal.right, normal.bottom);
    return {topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
}

QPoint CDiagramEditor::ScreenToVirtual(int x, int y) const {
    // The scroll offset is added before dividing because it is in zoomed pixels: 28 at scroll 10
    // and zoom 1.5 leads back to 25.
    return {Trunc((x + GetHScroll()) / zoom + 0.5), Trunc((y + GetVScroll()) / zoom + 0.5)};
}

void CDiagramEditor::Redraw() {
    // Paints before returning, unlike Invalidate, whose requests Qt merges and serves from the
    // event loop.
    viewport()->repaint();
}

void CDiagramEditor::Invalidate() {
    viewport()->update();
}
