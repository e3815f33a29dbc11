/*
 * Turns the canvas's Qt mouse, wheel, key and timer events into selections, moves, resizes,
 * panning and zoom. The event overrides near the end unpack Qt's events and pass client
 * coordinates to the handlers above them. A left press chooses interactMode and, for a move or
 * resize, takes a snapshot and opens edits; OnMouseMove acts on that mode, and OnLButtonUp or
 * CancelInteraction finishes it and returns to kModeNone. Keyboard moves and resizes open and
 * close their edits within one call. Notifications are gathered in notifyList and posted, so
 * receivers run after the handler.
 */
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>

#include "canvas_accessible.h"
#include "diagram_editor.h"

namespace {

constexpr ColourRef kBlack = Rgb(0, 0, 0);
constexpr ColourRef kRed = Rgb(255, 0, 0);
// Scroll distance for each mouse move outside the client area, not for each unit of time.
constexpr int kEdgeScrollStep = 10;
constexpr int kPanDeadZone = 16;
// The distance from the anchor divided by this is the scroll per timer tick. The division
// truncates towards zero: 15 pixels give 0, 48 give 3 and -48 give -3.
constexpr int kPanDivisor = 16;
constexpr int kWheelDelta = 120;
// Ctrl + arrow: this many steps at once, sent as one change.
constexpr int kLargeKeySteps = 10;

// One wheel accumulator for every canvas, so that partial notches carry over between them.
int wheelAccumulator = 0;

// Hit codes as these four functions read them: 2, 3, 4 are the top left, top and top right; 5, 6,
// 7 the bottom left, bottom and bottom right; 8 and 9 the left and right sides. A corner answers
// to two functions, so both of its edges move. Code 1, the body, answers to none.
bool MovesLeft(int code) {
    return code == 2 || code == 5 || code == 8;
}
bool MovesRight(int code) {
    return code == 4 || code == 7 || code == 9;
}
bool MovesTop(int code) {
    return code == 2 || code == 3 || code == 4;
}
bool MovesBottom(int code) {
    return code == 5 || code == 6 || code == 7;
}

}  // namespace

void CDiagramEditor::Notify(int code) {
    // A copy goes into the posted call, because notifyList may be cleared and refilled by the next
    // handler before the event loop delivers this one.
    const CanvasNotifyList list = notifyList;
    // Posted, so the page reads the tiles after this handler has repainted them.
    QMetaObject::invokeMethod(
        this, [this, list, code] { emit CanvasNotify(list, code); }, Qt::QueuedConnection);
}

// Replaces whatever notifyList held with the selected entities in container order. Requires data
// to be set, which the callers check.
void CDiagramEditor::NotifySelected(int code) {
    notifyList.clear();
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        if (entity->IsSelected()) {
            notifyList.push_back(entity);
        }
    }
    Notify(code);
}

void CDiagramEditor::StopPanning() {
    if (!panning) {
        return;
    }
    // The flag is cleared before the redraw, so that the panning marker goes away with it.
    panTimer.stop();
    panning = false;
    Redraw();
}

// The drag offset is kept in client pixels and converted to paper units here: 30 pixels from the
// tile's left edge at zoom 2 are 15 units.
QPoint CDiagramEditor::GrabbedOffset() const {
    return {Round(dragOffsetX / zoom), Round(dragOffsetY / zoom)};
}

// Tries two cases in turn: a press on the body of one of several selected tiles drags the group,
// otherwise the press selects afresh and may start a drag, a resize or a band. p is in client
// coordinates, pp the same point on the paper.
void CDiagramEditor::OnLButtonDown(const QPoint& p, Qt::KeyboardModifiers modifiers) {
    if (data == nullptr) {
        return;
    }
    StopPanning();
    setFocus(Qt::MouseFocusReason);
    interactMode = kModeNone;
    subMode = 0;
    dragAnchor = nullptr;
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        entity->penColor = kBlack;
    }
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const QPoint pp = ScreenToVirtual(p.x(), p.y());

    // This must come before the fresh selection below, which would drop the group on a plain
    // press.
    if (data->GetSelectCount() > 1 && !ctrl) {
        // A press on one of several selected tiles moves them all with it.
        for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
            // The loop runs on after a hit, so where selected tiles overlap the last one in list
            // order becomes the anchor.
            if (entity->IsSelected() && entity->GetHitCode(pp.x(), pp.y()) == 1) {
                interactMode = kModeMoving;
                entity->penColor = kRed;
                dragAnchor = entity;
                keyboardFocus = entity;
                const DiagramRect screen = VirtualToScreen(entity->GetRect());
                dragOffsetX = p.x() - screen.left;
                dragOffsetY = p.y() - screen.top;
            }
        }
        if (interactMode != kModeNone) {
            viewport()->setCursor(Qt::SizeAllCursor);
            // The snapshot and the edits are taken before any rectangle changes; otherwise there
            // would be no starting state for Esc to return to.
            data->Snapshot();
            BeginEdits(false);
        }
    }

    if (interactMode == kModeNone) {
        // A plain press clears the selection even when it lands on no tile; with Ctrl the
        // selection stays.
        if (!ctrl) {
            data->UnselectAll();
        }
        // Searched from the end of the list, so the last entity in list order takes the press. One
        // that is missed or not selectable is passed over, and the press can reach an entity
        // earlier in the list.
        for (int index = data->GetSize() - 1; index >= 0; --index) {
            CDiagramEntity* entity = data->GetAt(index);
            const DiagramRect screen = VirtualToScreen(entity->GetRect());
            const int hit = entity->GetHitCode(p.x(), p.y(), screen);
            if (hit == 0 || !entity->IsSelectable()) {
                continue;
            }
            entity->penColor = kRed;
            keyboardFocus = entity;
            // After a Ctrl+click Tab moves only the keyboard's mark; after a plain click Tab
            // selects again.
            keepSelection = ctrl;
            // A Ctrl+click toggles and stops: no drag starts and no notification is sent.
            if (ctrl) {
                entity->Select(!entity->IsSelected());
                break;
            }
            data->UnselectAll();
            entity->Select(true);
            notifyList.clear();
            notifyList.push_back(entity);
            Notify(kNotifyClickSelect);
            if (hit == 1) {
                viewport()->setCursor(Qt::SizeAllCursor);
                interactMode = kModeMoving;
                dragOffsetX = p.x() - screen.left;
                dragOffsetY = p.y() - screen.top;
                if (data->GetSelectCount() > 1) {
                    dragAnchor = entity;
                }
            } else {
                // Any hit other than the body starts a resize, and the hit code is kept to tell
                // OnMouseMove which edges follow the mouse.
                interactMode = kModeResizing;
                subMode = hit;
            }
            break;
        }
        if (interactMode != kModeNone) {
            data->Snapshot();
            BeginEdits(interactMode == kModeResizing);
        }
        // With nothing selected, a band starts at the press. This also happens when a Ctrl+click
        // has just taken out the last selected tile. selectionRect is in client coordinates,
        // unlike the entities' rectangles.
        if (data->GetSelectCount() == 0) {
            selectionRect = {p.x(), p.y(), p.x(), p.y()};
            shownBand.reset();
            interactMode = kModeSelect;
        }
    }

    // A Ctrl+click that leaves tiles selected stays in kModeNone and is not painted here; its
    // change shows at the release, where OnLButtonUp redraws in every mode.
    if (interactMode != kModeNone) {
        Redraw();
    }
}

// Scrolls one step on each axis where the point lies outside the client area and the zoomed paper
// is larger than it. The far edge counts as outside at x == width, since the last pixel inside is
// width - 1.
void CDiagramEditor::ScrollOutsidePoint(const QPoint& point) {
    const QSize client = GetClientSize();
    const QSize paper = GetPaperSize();
    // Compared in pixels: paper 1000 units wide at zoom 0.5 takes 500 pixels and can scroll in a
    // client 400 wide.
    const bool wider = Round(paper.width() * zoom) > client.width();
    const bool higher = Round(paper.height() * zoom) > client.height();
    if (wider && point.x() >= client.width()) {
        SetHScroll(GetHScroll() + kEdgeScrollStep);
    } else if (wider && point.x() < 0) {
        SetHScroll(GetHScroll() - kEdgeScrollStep);
    }
    if (higher && point.y() >= client.height()) {
        SetVScroll(GetVScroll() + kEdgeScrollStep);
    } else if (higher && point.y() < 0) {
        SetVScroll(GetVScroll() - kEdgeScrollStep);
    }
}

void CDiagramEditor::OnMouseMove(const QPoint& p) {
    if (data == nullptr || interactMode == kModeNone) {
        return;
    }
    // Converted before any scrolling below, so the tile follows the point the mouse was over when
    // the event arrived.
    const QPoint mp = ScreenToVirtual(p.x(), p.y());
    if (interactMode == kModeSelect) {
        const int h = GetHScroll();
        const int v = GetVScroll();
        ScrollOutsidePoint(p);
        // The band's starting corner is tied to the paper, so it shifts against the scroll: from
        // 40 to 50 it moves 10 pixels left. The difference is measured, not assumed, because the
        // scroll position is clamped and may not have moved.
        selectionRect.left -= GetHScroll() - h;
        selectionRect.top -= GetVScroll() - v;
        selectionRect.right = p.x();
        selectionRect.bottom = p.y();
        ShowBand(selectionRect);
        return;
    }
    if (interactMode == kModeMoving) {
        const QPoint grabbed = GrabbedOffset();
        if (dragAnchor != nullptr) {
            // The offset that puts the grabbed point under the mouse. With the mouse at 115 and 15
            // units grabbed, the left edge belongs at 100; an anchor now at 80 gives dx 20.
            double dx = (mp.x() - grabbed.x()) - dragAnchor->GetLeft();
            double dy = (mp.y() - grabbed.y()) - dragAnchor->GetTop();
            // Limited once for the whole group, before any tile moves, so that all selected tiles
            // shift alike and keep their places relative to each other.
            RestrainOffset(dx, dy);
            dragAnchor->SetRect(dragAnchor->GetLeft() + dx, dragAnchor->GetTop() + dy,
                                dragAnchor->GetRight() + dx, dragAnchor->GetBottom() + dy);
            for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
                if (entity != dragAnchor && entity->IsSelected()) {
                    entity->MoveRect(dx, dy);
                }
            }
        } else if (CDiagramEntity* entity = GetSelectedObject()) {
            double l = mp.x() - grabbed.x();
            double t = mp.y() - grabbed.y();
            // The size is read from the entity's present edges and added to the new corner, so a
            // move keeps width and height.
            double r = l + (entity->GetRight() - entity->GetLeft());
            double b = t + (entity->GetBottom() - entity->GetTop());
            RestrainRect(l, t, r, b);
            entity->SetRect(l, t, r, b);
        } else {
            return;
        }
    } else if (interactMode == kModeResizing) {
        CDiagramEntity* entity = GetSelectedObject();
        if (entity == nullptr) {
            return;
        }
        double l = entity->GetLeft();
        double t = entity->GetTop();
        double r = entity->GetRight();
        double b = entity->GetBottom();
        int minWidth, minHeight, maxWidth, maxHeight;
        entity->GetMinimumSize(minWidth, minHeight);
        entity->GetMaximumSize(maxWidth, maxHeight);
        double x = mp.x();
        double y = mp.y();
        // A limit of -1 means none. Limits are measured from the edge that stays put: with the
        // right edge at 200, minimum width 50 and maximum 150, x is held between 50 and 150.
        if (MovesLeft(subMode)) {
            x = minWidth != -1 ? std::min(x, r - minWidth) : x;
            x = maxWidth != -1 ? std::max(x, r - maxWidth) : x;
        } else if (MovesRight(subMode)) {
            x = minWidth != -1 ? std::max(x, l + minWidth) : x;
            x = maxWidth != -1 ? std::min(x, l + maxWidth) : x;
        }
        if (MovesTop(subMode)) {
            y = minHeight != -1 ? std::min(y, b - minHeight) : y;
            y = maxHeight != -1 ? std::max(y, b - maxHeight) : y;
        } else if (MovesBottom(subMode)) {
            y = minHeight != -1 ? std::max(y, t + minHeight) : y;
            y = maxHeight != -1 ? std::min(y, t + maxHeight) : y;
        }
        // The paper or margin bounds are applied to the point after the size limits. Only the
        // edges named by subMode then take it, so a side grip leaves the other axis unchanged.
        RestrainPoint(x, y);
        if (MovesLeft(subMode)) {
            l = x;
        } else if (MovesRight(subMode)) {
            r = x;
        }
        if (MovesTop(subMode)) {
            t = y;
        } else if (MovesBottom(subMode)) {
            b = y;
        }
        entity->SetRect(l, t, r, b);
    } else {
        return;
    }
    // Scrolling comes after the edit, so the next mouse move is converted with the new scroll
    // position.
    ScrollOutsidePoint(p);
    Redraw();
}

// Finishes the mode the press chose. A press and release on a tile's body without movement also
// counts as a finished move and sends kNotifyMoveEnded after the click notification.
void CDiagramEditor::OnLButtonUp(const QPoint&) {
    if (data == nullptr) {
        return;
    }
    const int mode = interactMode;
    if (mode == kModeMoving) {
        data->modified = true;
        NotifySelected(kNotifyMoveEnded);
    } else if (mode == kModeResizing) {
        data->modified = true;
    } else if (mode == kModeSelect) {
        data->UnselectAll();
        const DiagramRect band = selectionRect.Normalized();
        const QPoint from = ScreenToVirtual(band.left, band.top);
        const QPoint to = ScreenToVirtual(band.right, band.bottom);
        DiagramRect paper{from.x(), from.y(), to.x(), to.y()};
        // A click, or a drag so small that both corners convert to the same paper point, would
        // give an empty rectangle. It is widened by one unit each way: 40,30 becomes 39,29 to
        // 41,31.
        if (paper.left == paper.right && paper.top == paper.bottom) {
            paper = {paper.left - 1, paper.top - 1, paper.right + 1, paper.bottom + 1};
        }
        for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
            if (entity->IsSelectable() && entity->BodyInRect(paper)) {
                entity->Select(true);
            }
        }
        // Forgotten before the redraw below, so that the full paint does not bring the band back.
        shownBand.reset();
    }
    Redraw();
    if (mode == kModeResizing) {
        NotifySelected(kNotifyResizeEnded);
    }
    // Edits are closed only after the redraw, as in the keyboard moves and resizes.
    EndEdits();
    interactMode = kModeNone;
    subMode = 0;
}

// Qt delivers the first press and release beforehand, so the tile is already selected. The count
// of exactly one also ensures that GetSelectedObject finds an entity.
void CDiagramEditor::OnLButtonDblClk(const QPoint&) {
    if (data == nullptr || data->GetSelectCount() != 1) {
        return;
    }
    notifyList.clear();
    notifyList.push_back(GetSelectedObject());
    Notify(kNotifyDoubleClick);
}

void CDiagramEditor::OnRButtonDown(const QPoint& p) {
    if (data == nullptr) {
        return;
    }
    StopPanning();
    // A drag under way is undone first, so the hit test below sees the tiles back in their places.
    CancelInteraction();
    const QPoint pp = ScreenToVirtual(p.x(), p.y());
    // Selects the tile under the point alone, unless the tiles there are already selected; then a
    // selection of several is left whole. Where an unselected tile overlaps others, the last in
    // list order ends up selected.
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        if (entity->IsSelectable() && entity->GetRect().Normalized().Contains(pp.x(), pp.y()) &&
            !entity->IsSelected()) {
            data->UnselectAll();
            entity->Select(true);
        }
    }
    Redraw();
}

void CDiagramEditor::OnMButtonDown(const QPoint& p) {
    if (data == nullptr) {
        return;
    }
    if (panning) {
        StopPanning();
        return;
    }
    // The middle button toggles panning, which starts only if there is a scroll bar to move.
    if (HasHScrollBar() || HasVScrollBar()) {
        panAnchorX = p.x();
        panAnchorY = p.y();
        panning = true;
        panTimer.start(kPanTimerPeriodMs, this);
        Redraw();
    }
}

void CDiagramEditor::OnPanTimer() {
    // Stopped here and restarted after the redraw, so the period runs from the end of one paint
    // and slow paints do not crowd the event loop.
    panTimer.stop();
    // A timer event carries no mouse position, so the pointer is asked for and mapped to the
    // client coordinates the anchor uses.
    const QPoint mouse = viewport()->mapFromGlobal(QCursor::pos());
    SetHScroll(GetHScroll() + (mouse.x() - panAnchorX) / kPanDivisor);
    SetVScroll(GetVScroll() + (mouse.y() - panAnchorY) / kPanDivisor);
    Redraw();
    panTimer.start(kPanTimerPeriodMs, this);
}

void CDiagramEditor::OnMouseWheel(int delta) {
    wheelAccumulator += delta;
    QScrollBar* vbar = verticalScrollBar();
    if (!HasVScrollBar() || vbar->maximum() == vbar->minimum()) {
        return;
    }
    // Whole notches scroll and the rest is kept: three deltas of 50 make 150, which scrolls by 1
    // and leaves 30. A positive delta lowers the scroll position.
    const int lines = wheelAccumulator / kWheelDelta;
    wheelAccumulator %= kWheelDelta;
    SetVScroll(GetVScroll() - lines);
    Redraw();
}

// Callers run this with the selection settled and before the first SetRect, so that each edit
// starts from the unchanged rectangle.
void CDiagramEditor::BeginEdits(bool resizing) {
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        if (entity->IsSelected()) {
            entity->BeginEdit(zoom, resizing);
        }
    }
}

// Goes to every entity whatever its selection, so an edit is closed even if the selection changed
// meanwhile. EndEdit is therefore also called on entities that never began one.
void CDiagramEditor::EndEdits() {
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        entity->EndEdit();
    }
}

void CDiagramEditor::CancelEdits() {
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        entity->CancelEdit();
    }
}

void CDiagramEditor::CancelInteraction() {
    // The page hears of a move or resize only when it ends; one broken off is undone, so the
    // canvas never shows a window the processor was not sent.
    if (interactMode == kModeMoving || interactMode == kModeResizing) {
        CancelEdits();
        Redraw();
    }
    selectionRect = {};
    if (shownBand) {
        ShowBand({});
    }
    // A button still held now releases into kModeNone, so OnLButtonUp sends no end notification
    // for the cancelled drag.
    interactMode = kModeNone;
    subMode = 0;
}

void CDiagramEditor::ResizeSelectionBy(double dx, double dy) {
    // One tile, as with the mouse, so that the page can take it from the notification.
    if (data->GetSelectCount() != 1) {
        return;
    }
    CDiagramEntity* entity = GetSelectedObject();
    data->Snapshot();
    RestrainOffset(dx, dy);
    entity->BeginEdit(zoom, true);
    // The left and top edges stay; only the right and bottom move.
    entity->SetRect(entity->GetLeft(), entity->GetTop(), entity->GetRight() + dx,
                    entity->GetBottom() + dy);
    data->modified = true;
    Redraw();
    entity->EndEdit();
    notifyList.clear();
    notifyList.push_back(entity);
    Notify(kNotifyResizeEnded);
}

// Moves all selected tiles as one step and sends one notification listing them. The offset is
// limited for the group first, then each tile's rectangle is held to the bounds as well.
void CDiagramEditor::MoveSelectionBy(int key, double dx, double dy) {
    // Every tile by the same offset, unrounded: rounding each tile's edges would move tiles on
    // different fractions of a unit by different amounts.
    RestrainOffset(dx, dy);
    data->Snapshot();
    BeginEdits(false);
    notifyList.clear();
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        if (!entity->IsSelected()) {
            continue;
        }
        double l = entity->GetLeft() + dx;
        double t = entity->GetTop() + dy;
        double r = l + (entity->GetRight() - entity->GetLeft());
        double b = t + (entity->GetBottom() - entity->GetTop());
        RestrainRect(l, t, r, b);
        entity->SetRect(l, t, r, b);
        data->modified = true;
        notifyList.push_back(entity);
    }
    Redraw();
    EndEdits();
    // The code depends on the arrow alone, not the distance; a key other than Down, Up or Left
    // counts as Right.
    const int code = key == Qt::Key_Down   ? kNotifyKeyDown
                     : key == Qt::Key_Up   ? kNotifyKeyUp
                     : key == Qt::Key_Left ? kNotifyKeyLeft
                                           : kNotifyKeyRight;
    Notify(code);
}

void CDiagramEditor::NudgeSelection(int key, int steps) {
    if (data == nullptr) {
        return;
    }
    // A step is a pixel on the screen, and never less than a paper unit.
    const double step = std::max(1.0, 1.0 / zoom) * steps;
    const double dx = key == Qt::Key_Right ? step : key == Qt::Key_Left ? -step : 0;
    const double dy = key == Qt::Key_Down ? step : key == Qt::Key_Up ? -step : 0;
    MoveSelectionBy(key, dx, dy);
    AnnounceSelectedChanged();
}

void CDiagramEditor::ResizeSelection(int widthSteps, int heightSteps) {
    if (data == nullptr) {
        return;
    }
    const double step = std::max(1.0, 1.0 / zoom);
    ResizeSelectionBy(step * widthSteps, step * heightSteps);
    AnnounceSelectedChanged();
}

// Called after the change, so that assistive technology is told of the tiles in their new places.
void CDiagramEditor::AnnounceSelectedChanged() {
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        if (entity->IsSelected()) {
            AnnounceEntityChanged(this, entity);
        }
    }
}

// Any key first ends panning. Arrow, page, Esc and zoom keys work only if their keyInterface bit
// is set, and the initial -1 sets them all; Tab and Ctrl+Space do not depend on it.
void CDiagramEditor::OnKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (data == nullptr) {
        return;
    }
    StopPanning();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Qt reports Shift+Tab as Key_Backtab, but Key_Tab with Shift is taken as backwards too.
        // Ctrl makes the step leave the canvas at once.
        StepKeyboardSelection(key == Qt::Key_Tab && !modifiers.testFlag(Qt::ShiftModifier),
                              modifiers.testFlag(Qt::ControlModifier));
        return;
    }
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool arrow =
        key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Left || key == Qt::Key_Right;
    // During a mouse move or resize an arrow would end the edit that Esc is to undo.
    const bool mouseEdit = interactMode == kModeMoving || interactMode == kModeResizing;
    if (arrow && (keyInterface & kKeyArrows) && !mouseEdit) {
        const int steps = ctrl ? kLargeKeySteps : 1;
        if (modifiers.testFlag(Qt::ShiftModifier)) {
            // Right and Down grow the tile, Left and Up shrink it: Ctrl+Shift+Left asks for -10
            // width steps and 0 height steps.
            const int sign = key == Qt::Key_Right || key == Qt::Key_Down ? 1 : -1;
            const bool across = key == Qt::Key_Right || key == Qt::Key_Left;
            ResizeSelection(across ? sign * steps : 0, across ? 0 : sign * steps);
        } else {
            NudgeSelection(key, steps);
        }
    } else if (key == Qt::Key_Space && ctrl) {
        OnCtrlSpace();
    } else if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && (keyInterface & kKeyPage)) {
        if (key == Qt::Key_PageUp) {
            ctrl ? BringSelectedToFront() : MoveSelectedUp();
        } else {
            ctrl ? SendSelectedToBottom() : MoveSelectedDown();
        }
    } else if (key == Qt::Key_Escape && (keyInterface & kKeyEscape)) {
        CancelInteraction();
    } else if (keypad && key == Qt::Key_Plus && (keyInterface & kKeyZoom)) {
        SetZoom(zoom + zoomStep);
    } else if (keypad && key == Qt::Key_Minus && (keyInterface & kKeyZoom)) {
        SetZoom(zoom - zoomStep);
    }
}

// Only selected tiles show resize cursors. A hit on the body, code 1, does not end the search, and
// finding no grip gives nullopt, which OnSetCursor turns into the arrow.
std::optional<QCursor> CDiagramEditor::GetCursor(const QPoint& point) const {
    if (data == nullptr) {
        return std::nullopt;
    }
    for (int index = data->GetSize() - 1; index >= 0; --index) {
        const CDiagramEntity* entity = data->GetAt(index);
        if (!entity->IsSelected()) {
            continue;
        }
        const int hit =
            entity->GetHitCode(point.x(), point.y(), VirtualToScreen(entity->GetRect()));
        if (hit >= 2) {
            return entity->GetCursor(hit);
        }
    }
    return std::nullopt;
}

void CDiagramEditor::OnSetCursor(const QPoint& point) {
    // While panning, the tiles under the pointer are not consulted.
    if (panning) {
        const int dx = point.x() - panAnchorX;
        const int dy = point.y() - panAnchorY;
        int direction = 0;  // north; the eight run clockwise
        if (dx > kPanDeadZone) {
            direction = dy > kPanDeadZone ? 3 : dy < -kPanDeadZone ? 1 : 2;
        } else if (dx < -kPanDeadZone) {
            direction = dy > kPanDeadZone ? 5 : dy < -kPanDeadZone ? 7 : 6;
        }
        viewport()->setCursor(panCursors[static_cast<size_t>(direction)]);
        return;
    }
    const std::optional<QCursor> cursor = GetCursor(point);
    viewport()->setCursor(cursor ? *cursor : QCursor(Qt::ArrowCursor));
}

bool CDiagramEditor::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // While the canvas has the focus it takes every key, shortcuts and mnemonics too.
            event->accept();
            return true;
        // Called directly because QWidget's own handling would use Tab to move the focus.
        // Returning true does not stop the key: Qt passes it to the parent if keyPressEvent left
        // it unaccepted.
        case QEvent::KeyPress:
            // Tab and Enter included: they must not reach the dialog.
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        default:
            return QAbstractScrollArea::event(event);
    }
}

bool CDiagramEditor::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // The scroll area handles the resize first, so OnSize works from the settled viewport.
        const bool handled = QAbstractScrollArea::viewportEvent(event);
        OnSize();
        return handled;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CDiagramEditor::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    switch (event->button()) {
        case Qt::LeftButton:
            OnLButtonDown(point, event->modifiers());
            break;
        case Qt::RightButton:
            OnRButtonDown(point);
            break;
        case Qt::MiddleButton:
            OnMButtonDown(point);
            break;
        default:
            break;
    }
    // Accepted for every button, so a press on the canvas does not travel on to the parent widget.
    event->accept();
}

void CDiagramEditor::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // With a button held and no panning, the cursor set at the press or before it stays for the
    // whole drag.
    if (event->buttons() == Qt::NoButton || panning) {
        OnSetCursor(point);
    }
    OnMouseMove(point);
    event->accept();
}

void CDiagramEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        OnLButtonUp(event->position().toPoint());
    }
    event->accept();
}

// The second press arrives here instead of in mousePressEvent, so it starts no drag, and its
// release finds kModeNone.
void CDiagramEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        OnLButtonDblClk(event->position().toPoint());
    }
    event->accept();
}

void CDiagramEditor::wheelEvent(QWheelEvent* event) {
    if (data != nullptr) {
        OnMouseWheel(event->angleDelta().y());
    }
    // Accepted even when nothing scrolled, so the surrounding page does not scroll instead.
    event->accept();
}

void CDiagramEditor::keyPressEvent(QKeyEvent* event) {
    // Esc puts back a drag under way; with nothing to put back it goes on to the page and
    // closes it, as everywhere else.
    const bool closesPage =
        event->key() == Qt::Key_Escape && interactMode == kModeNone && !shownBand && !panning;
    // closesPage has to be worked out before this call, which may end the panning or drag and make
    // the canvas look idle.
    OnKeyDown(event->key(), event->modifiers());
    event->setAccepted(!closesPage);
}

void CDiagramEditor::focusOutEvent(QFocusEvent* event) {
    StopPanning();
    // The focus ring and the keyboard's outline depend on hasFocus(), so losing the focus needs a
    // paint.
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

void CDiagramEditor::timerEvent(QTimerEvent* event) {
    // Other timers of the scroll area share this handler and go to the base class.
    if (event->timerId() == panTimer.timerId()) {
        OnPanTimer();
        return;
    }
    QAbstractScrollArea::timerEvent(event);
}
