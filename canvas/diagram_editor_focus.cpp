#include <QFocusEvent>
#include <algorithm>

#include "canvas_accessible.h"
#include "canvas_notify.h"
#include "diagram_editor.h"

namespace {

constexpr ColourRef kBlack = Rgb(0, 0, 0);
constexpr ColourRef kRed = Rgb(255, 0, 0);

}  // namespace

std::vector<CDiagramEntity*> CDiagramEditor::KeyboardOrder() const {
    std::vector<CDiagramEntity*> order;
    if (data == nullptr) {
        return order;
    }
    const QSize paper = GetPaperSize();
    const DiagramRect onPaper{0, 0, paper.width(), paper.height()};
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        // A parked tile, beyond the paper, is out of reach.
        const DiagramRect rect = entity->GetRect().Normalized();
        if (entity->IsSelectable() && rect.left < onPaper.right && rect.right > onPaper.left &&
            rect.top < onPaper.bottom && rect.bottom > onPaper.top) {
            order.push_back(entity);
        }
    }
    // By channel, not by drawing order, which changes as tiles are raised.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->channel < b->channel; });
    return order;
}

void CDiagramEditor::StepKeyboardSelection(bool forward, bool leave) {
    const std::vector<CDiagramEntity*> order = KeyboardOrder();
    const auto current = std::find(order.begin(), order.end(), GetSelectedObject());
    const bool single = data != nullptr && data->GetSelectCount() == 1;
    if (!leave && !order.empty()) {
        if (!single || current == order.end()) {
            SelectByKeyboard(forward ? order.front() : order.back());
            return;
        }
        if (forward && current + 1 != order.end()) {
            SelectByKeyboard(*(current + 1));
            return;
        }
        if (!forward && current != order.begin()) {
            SelectByKeyboard(*(current - 1));
            return;
        }
    }
    focusNextPrevChild(forward);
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

void CDiagramEditor::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (event->reason() != Qt::TabFocusReason && event->reason() != Qt::BacktabFocusReason) {
        return;
    }
    const std::vector<CDiagramEntity*> order = KeyboardOrder();
    if (!order.empty()) {
        SelectByKeyboard(event->reason() == Qt::TabFocusReason ? order.front() : order.back());
    }
}
