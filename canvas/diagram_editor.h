#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QRegion>
#include <QSize>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "canvas_notify.h"
#include "diagram_entity_container.h"
#include "diagram_rect.h"
#include "paint_cache.h"
#include "theme_colours.h"

// The canvas: shows a container's paper at a zoom with scroll bars, paints it whole through an
// off-screen image, and turns mouse and keys into moves, resizes and selections of the tiles.
// Constructed without a parent; Create places it on its page.
class CDiagramEditor : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum Restraint { RestraintNone = 0, RestraintPaper = 1, RestraintMargins = 2 };
    // keyInterface bits.
    enum KeyInterface {
        kKeyArrows = 1 << 0,
        kKeyPage = 1 << 2,
        kKeyEscape = 1 << 4,
        kKeyZoom = 1 << 6,
    };
    enum InteractMode { kModeNone = 0, kModeSelect = 1, kModeMoving = 2, kModeResizing = 3 };

    // Keeps the client-to-paper conversion defined when the zoom keys reach zoomMin (0).
    static constexpr double kSmallestZoom = 0.01;
    static constexpr int kPanTimerPeriodMs = 10;

    CDiagramEditor();
    ~CDiagramEditor() override;

    // Places the canvas over rect (parent's client coordinates), child and visible. Without a
    // container the canvas makes and owns one.
    bool Create(const QRect& rect, QWidget* parent, CDiagramEntityContainer* data);
    virtual void Clear();

    virtual void SetZoom(double zoom);
    double GetZoom() const { return zoom; }

    // The container takes ownership; no redraw.
    virtual void AddObject(CDiagramEntity* entity);
    virtual void MoveObject(CDiagramEntity* entity, const DiagramRect& rect);
    virtual void UnselectAll();
    // Last entity in list order that is selected, or nullptr.
    CDiagramEntity* GetSelectedObject() const;
    // These act only when exactly one entity is selected.
    void MoveSelectedUp();
    void MoveSelectedDown();
    void BringSelectedToFront();
    void SendSelectedToBottom();

    // Negative positions become 0; positions beyond the range are clamped to it.
    virtual void SetHScroll(int position);
    virtual void SetVScroll(int position);
    int GetHScroll() const;
    int GetVScroll() const;
    bool HasHScrollBar() const;
    bool HasVScrollBar() const;

    // The container's paper, each 0 replaced by the client area's size.
    QSize GetPaperSize() const;
    // Size of the client area (inside the scroll bars).
    QSize GetClientSize() const;
    CDiagramEntityContainer* GetDiagramEntityContainer() const { return data; }

    void SetRestraint(int value) { restraint = value; }
    int GetRestraint() const { return restraint; }
    void SetMargins(int left, int top, int right, int bottom);
    void SetKeyInterface(int bits) { keyInterface = bits; }

    void RestrainPoint(double& x, double& y) const;
    void RestrainRect(double& left, double& top, double& right, double& bottom) const;
    // Limits an offset of all selected entities so that the group stays within the bounds.
    void RestrainOffset(double& dx, double& dy) const;

    // Paper point to client point and back.
    QPoint VirtualToScreen(double x, double y) const;
    DiagramRect VirtualToScreen(const DiagramRect& rect) const;
    QPoint ScreenToVirtual(int x, int y) const;

    // Paints at once (the redraw the input handlers end with); nothing happens while hidden.
    void Redraw();
    // Asks for a paint from the event loop.
    void Invalidate();

    // Whether an entity lies on the paper, where it can be seen and reached; a parked tile lies
    // beyond it.
    bool IsOnPaper(const CDiagramEntity* entity) const;

    // The keyboard's tile: the one Tab is on while the canvas has the focus, marked by a dashed
    // outline outside its selection outline. Tab selects it alone, as a click does, until
    // Ctrl+Space (or a Ctrl+click) keeps the selection: then Tab moves only the mark and
    // Ctrl+Space adds the tile to the selection or takes it out. nullptr when there is none.
    CDiagramEntity* GetFocusedObject() const;
    // Gives the canvas the focus with the keyboard on `entity`, the selection as it is.
    void FocusObject(CDiagramEntity* entity);
    // The keyboard's and assistive technology's ways to select: one tile alone (as a click),
    // one added or taken out (as a Ctrl+click), all tiles on the paper, none.
    void SelectAlone(CDiagramEntity* entity);
    void ToggleInSelection(CDiagramEntity* entity);
    void SelectAllOnPaper();
    void ClearSelection();
    // What an arrow key does: the selected tiles moved by `steps` keyboard steps towards the
    // arrow's side, or (one tile selected) its right and bottom edges moved by so many steps;
    // each sent to the page as one change.
    void NudgeSelection(int key, int steps);
    void ResizeSelection(int widthSteps, int heightSteps);

    // How a tile is told to assistive technology beyond its name; without one, by its label
    // lines.
    using Describer = std::function<QString(const CDiagramEntity&)>;
    void SetDescriber(Describer describe) { describer = std::move(describe); }
    const Describer& GetDescriber() const { return describer; }

    int GetInteractMode() const { return interactMode; }
    // What the input handlers hold between events.
    const CanvasNotifyList& GetNotifyListForTest() const { return notifyList; }
    int GetSubModeForTest() const { return subMode; }
    bool IsPanningForTest() const { return panning; }
    int GetPanTimerIdForTest() const { return panTimer.timerId(); }
    QPoint GetPanAnchorForTest() const { return {panAnchorX, panAnchorY}; }

    // Brings the image of the client's size up to date: what EraseBackground and Draw would
    // paint, redrawn only where it changed since the last render. Each paint copies it to the
    // window once.
    const QImage& RenderOffscreen();

signals:
    // Posted: emitted from the event loop after the handler that caused it has returned.
    void CanvasNotify(const CanvasNotifyList& list, int code);

protected:
    // The whole paper at once, in order; RenderOffscreen gives the same pixels from its layers.
    virtual void Draw(QPainter& painter, const DiagramRect& paper, double zoom);
    // Everything EraseBackground, DrawBackground and DrawGrid depend on: the layer beneath the
    // entities is drawn again only when this changes. A subclass that draws them from state of
    // its own adds that state.
    virtual QByteArray LayerSignature() const;
    // Fills the part of the client area outside the paper with outsideColor.
    virtual void EraseBackground(QPainter& painter, const QRegion& area);
    virtual void DrawBackground(QPainter& painter, const DiagramRect& paper);
    virtual void DrawGrid(QPainter& painter, const DiagramRect& paper, double zoom);
    virtual void DrawObjects(QPainter& painter, double zoom);
    // The canvas's own marks over the entities (the keyboard's tile, the focus ring, the
    // panning marker). What the canvas draws on the paper is drawn here, by an entity or
    // beneath them in DrawBackground and DrawGrid: the paint redraws exactly these when they
    // change.
    virtual void DrawMarks(QPainter& painter);
    virtual void DrawPanningMarker(QPainter& painter);
    virtual std::optional<QCursor> GetCursor(const QPoint& point) const;

    virtual void OnSize();
    virtual void OnLButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers);
    virtual void OnMouseMove(const QPoint& point);
    virtual void OnLButtonUp(const QPoint& point);
    virtual void OnLButtonDblClk(const QPoint& point);
    virtual void OnRButtonDown(const QPoint& point);
    virtual void OnMButtonDown(const QPoint& point);
    virtual void OnMouseWheel(int delta);
    virtual void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    virtual void OnSetCursor(const QPoint& point);
    virtual void OnPanTimer();

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    // Plain canvas colours and grid; CDEditor draws its own.
    ColourRef backgroundColor = Rgb(0, 255, 0);
    ColourRef outsideColor = Rgb(0, 255, 0);
    ColourRef gridColor = Rgb(0, 255, 0);
    bool gridVisible = true;
    int gridSizeX = 8;
    int gridSizeY = 8;

private:
    void RebuildScrollBars();
    QSize ClientSizeWith(bool hbar, bool vbar) const;
    QSize PaperSizeFor(const QSize& client) const;
    void Notify(int code);
    void NotifySelected(int code);
    void StopPanning();
    // Keyboard selection: Tab and Shift+Tab step through the tiles on the paper, in the order
    // of their channels, and leave the canvas after the last (before the first); Ctrl+Tab
    // leaves at once. Entering the canvas by Tab selects the first tile, by Shift+Tab the last.
    std::vector<CDiagramEntity*> KeyboardOrder() const;
    void StepKeyboardSelection(bool forward, bool leave);
    void FocusByKeyboard(CDiagramEntity* entity);
    void SelectByKeyboard(CDiagramEntity* entity);
    void OnCtrlSpace();
    // The keyboard's tile's outline, and the canvas's focus ring inside the client's edge.
    void DrawKeyboardFocus(QPainter& painter, double zoom) const;
    void DrawCanvasFocus(QPainter& painter) const;
    void ScrollOutsidePoint(const QPoint& point);
    void MoveSelectionBy(int key, double dx, double dy);
    void ResizeSelectionBy(double dx, double dy);
    void AnnounceSelectedChanged();
    // BeginEdit on every selected entity; EndEdits and CancelEdits on those that began.
    void BeginEdits(bool resizing);
    void EndEdits();
    void CancelEdits();
    // Esc and the right button: a move or resize under way is undone, a band wiped out.
    void CancelInteraction();
    void DrawSelectionBand(QPainter& painter) const;
    void ShowBand(const DiagramRect& band);
    void GetBounds(double& left, double& top, double& right, double& bottom) const;
    QPoint GrabbedOffset() const;

    CanvasNotifyList notifyList;
    CDiagramEntity* keyboardFocus = nullptr;  // looked up in the container before every use
    bool keepSelection = false;
    Describer describer;
    double zoom = 1.0;
    double zoomStep = 0.01;
    double zoomMax = 10.0;
    double zoomMin = 0.0;
    int interactMode = kModeNone;
    int subMode = 0;
    DiagramRect selectionRect;
    int dragOffsetX = 0;
    int dragOffsetY = 0;
    CDiagramEntity* dragAnchor = nullptr;
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    int restraint = RestraintNone;
    int keyInterface = -1;
    int panAnchorX = 0;
    int panAnchorY = 0;
    bool panning = false;
    QBasicTimer panTimer;
    CDiagramEntityContainer* data = nullptr;
    std::unique_ptr<CDiagramEntityContainer> internalData;
    std::array<QCursor, 8> panCursors;

    // Every outline from its entity's selection, on a canvas that takes input.
    void ShowSelectionOutlines();
    // Records what the entities and the marks would draw now, after NotePaint.
    std::vector<CPaintCache::Item> RecordItems();
    void DrawLayer(const QSize& client, const DiagramRect& paperRect);

    QImage offscreen;
    CPaintCache paintCache;
    std::optional<DiagramRect> shownBand;  // band on screen, drawn over the last full paint
    bool bandOnlyPaint = false;
    bool rebuildingScrollBars = false;
};
