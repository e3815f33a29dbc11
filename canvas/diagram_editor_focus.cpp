#include <QFocusEvent>
#include <QPainter>
#include <algorithm>

#include "canvas_accessible.h"
#include "canvas_notify.h"
#include "diagram_editor.h"
#include "focus_mark.h"

namespace {

constexpr ColourRef kBlack = Rgb(0, 0, 0);
constexpr ColourRef kRed = Rgb(255, 0, 0);
// Pixels between a tile's outline and the keyboard's dashed outline around it.
constexpr int kFocusGapPx = 2;
constexpr int kFocusDashPx = 3;

}  // namespace

bool CDiagramEditor::IsOnPaper(const CDiagramEntity* entity) const {
    if (entity == nullptr) {
        return false;
    }
    const QSize paper = GetPaperSize();
    const DiagramRect rect = entity->GetRect().Normalized();
    return rect.left < paper.width() && rect.right > 0 && rect.top < paper.height() &&
           rect.bottom > 0;
}

std::vector<CDiagramEntity*> CDiagramEditor::KeyboardOrder() const {
    std::vector<CDiagramEntity*> order;
    if (data == nullptr) {
        return order;
    }
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        // A parked tile, beyond the paper, is out of reach.
        if (entity->IsSelectable() && IsOnPaper(entity)) {
            order.push_back(entity);
        }
    }
    // By channel, not by drawing order, which changes as tiles are raised.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->channel < b->channel; });
    return order;
}

CDiagramEntity* CDiagramEditor::GetFocusedObject() const {
    const std::vector<CDiagramEntity*> order = KeyboardOrder();
    const auto found = std::find(order.begin(), order.end(), keyboardFocus);
    return found != order.end() ? *found : nullptr;
}

void CDiagramEditor::StepKeyboardSelection(bool forward, bool leave) {
    const std::vector<CDiagramEntity*> order = KeyboardOrder();
    CDiagramEntity* from = GetFocusedObject();
    if (from == nullptr && data != nullptr && data->GetSelectCount() == 1) {
        from = GetSelectedObject();
    }
    const auto current = std::find(order.begin(), order.end(), from);
    if (!leave && !order.empty()) {
        if (current == order.end()) {
            FocusByKeyboard(forward ? order.front() : order.back());
            return;
        }
        if (forward && current + 1 != order.end()) {
            FocusByKeyboard(*(current + 1));
            return;
        }
        if (!forward && current != order.begin()) {
            FocusByKeyboard(*(current - 1));
            return;
        }
    }
    focusNextPrevChild(forward);
}

void CDiagramEditor::FocusByKeyboard(CDiagramEntity* entity) {
    keyboardFocus = entity;
    if (!keepSelection) {
        SelectByKeyboard(entity);
        return;
    }
    Redraw();
    AnnounceEntityFocus(this, entity);
}

// What a click on the tile's body does, without a drag: the tile alone selected, its outline
// red, the others black, and the click notification.
void CDiagramEditor::SelectByKeyboard(CDiagramEntity* entity) {
    data->UnselectAll();
    for (int index = 0; CDiagramEntity* other = data->GetAt(index); ++index) {
        other->penColor = kBlack;
    }
    entity->Select(true);
    entity->penColor = kRed;
    notifyList.clear();
    notifyList.push_back(entity);
    Notify(kNotifyClickSelect);
    Redraw();
    AnnounceEntityFocus(this, entity);
}

void CDiagramEditor::FocusObject(CDiagramEntity* entity) {
    const std::vector<CDiagramEntity*> order = KeyboardOrder();
    if (std::find(order.begin(), order.end(), entity) == order.end()) {
        return;
    }
    keyboardFocus = entity;
    // The selection stays as it was, and Tab from here keeps it too.
    keepSelection = data->GetSelectCount() > 0 && !entity->IsSelected();
    setFocus(Qt::OtherFocusReason);
    Redraw();
    AnnounceEntityFocus(this, entity);
}

void CDiagramEditor::SelectAlone(CDiagramEntity* entity) {
    const std::vector<CDiagramEntity*> order = KeyboardOrder();
    if (std::find(order.begin(), order.end(), entity) == order.end()) {
        return;
    }
    keyboardFocus = entity;
    keepSelection = false;
    SelectByKeyboard(entity);
}

// As a Ctrl+click: the tile's selection toggled and its outline red, nothing sent.
void CDiagramEditor::ToggleInSelection(CDiagramEntity* entity) {
    const std::vector<CDiagramEntity*> order = KeyboardOrder();
    if (std::find(order.begin(), order.end(), entity) == order.end()) {
        return;
    }
    for (int index = 0; CDiagramEntity* other = data->GetAt(index); ++index) {
        other->penColor = kBlack;
    }
    entity->Select(!entity->IsSelected());
    entity->penColor = kRed;
    keyboardFocus = entity;
    keepSelection = true;
    Redraw();
    AnnounceSelectionChanged(this);
}

void CDiagramEditor::SelectAllOnPaper() {
    for (CDiagramEntity* entity : KeyboardOrder()) {
        entity->Select(true);
    }
    keepSelection = true;
    Redraw();
    AnnounceSelectionChanged(this);
}

void CDiagramEditor::ClearSelection() {
    if (data == nullptr) {
        return;
    }
    data->UnselectAll();
    keepSelection = false;
    Redraw();
    AnnounceSelectionChanged(this);
}

void CDiagramEditor::OnCtrlSpace() {
    CDiagramEntity* entity = GetFocusedObject();
    if (entity == nullptr) {
        return;
    }
    if (!keepSelection && entity->IsSelected()) {
        // Selected because Tab was on it: from now on it stays, and Tab leaves it selected.
        keepSelection = true;
        Redraw();
        return;
    }
    ToggleInSelection(entity);
}

void CDiagramEditor::DrawKeyboardFocus(QPainter& painter, double value) const {
    const CDiagramEntity* entity = hasFocus() ? GetFocusedObject() : nullptr;
    if (entity == nullptr) {
        return;
    }
    const DiagramRect drawn = entity->DrawnRect(value).Normalized();
    // Outside the tile's own outline, so that it never hides the selection's red; white
    // beneath black dashes, so that it reads on the panel, the grid and any tile.
    const QRect around =
        QRect(drawn.left, drawn.top, drawn.Width(), drawn.Height())
            .adjusted(-kFocusGapPx - 1, -kFocusGapPx - 1, kFocusGapPx, kFocusGapPx);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    QPen pen(Qt::white, 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(around);
    pen.setColor(Qt::black);
    pen.setDashPattern({kFocusDashPx, kFocusDashPx});
    painter.setPen(pen);
    painter.drawRect(around);
    painter.restore();
}

void CDiagramEditor::DrawCanvasFocus(QPainter& painter) const {
    // Marks are drawn on the paper: the client's edge lies where the scroll puts it.
    if (hasFocus()) {
        DrawFocusRing(painter, QRect(QPoint(GetHScroll(), GetVScroll()), viewport()->size()), 0);
    }
}

void CDiagramEditor::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    if (event->reason() != Qt::TabFocusReason && event->reason() != Qt::BacktabFocusReason) {
        return;
    }
    const std::vector<CDiagramEntity*> order = KeyboardOrder();
    if (!order.empty()) {
        keepSelection = false;
        keyboardFocus = event->reason() == Qt::TabFocusReason ? order.front() : order.back();
        SelectByKeyboard(keyboardFocus);
    }
}
