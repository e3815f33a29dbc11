#include "tab_order.h"

#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "diagram_editor.h"
#include "radio_tab_stops.h"

namespace {

// A radio button is placed whether or not it is its group's stop at the moment: which one is
// follows the checked button.
bool IsTabStop(const QWidget* widget) {
    const bool radio = qobject_cast<const QRadioButton*>(widget) != nullptr &&
                       widget->focusPolicy() != Qt::NoFocus;
    return ((widget->focusPolicy() & Qt::TabFocus) != 0 || radio) &&
           widget->focusProxy() == nullptr;
}

}  // namespace

void OrderTabStopsByPlace(QWidget* page) {
    std::vector<QWidget*> stops;
    std::vector<QWidget*> canvases;
    for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !IsTabStop(child)) {
            continue;
        }
        (qobject_cast<CDiagramEditor*>(child) != nullptr ? canvases : stops).push_back(child);
    }
    std::stable_sort(stops.begin(), stops.end(), [](const QWidget* a, const QWidget* b) {
        return a->geometry().center().y() < b->geometry().center().y();
    });
    // A row: the controls whose centres lie within half the height of its first control.
    for (auto row = stops.begin(); row != stops.end();) {
        const QRect first = (*row)->geometry();
        auto end = std::find_if(row, stops.end(), [&](const QWidget* widget) {
            return widget->geometry().center().y() > first.center().y() + first.height() / 2;
        });
        std::stable_sort(row, end, [](const QWidget* a, const QWidget* b) {
            return a->geometry().left() < b->geometry().left();
        });
        row = end;
    }
    stops.insert(stops.end(), canvases.begin(), canvases.end());
    for (size_t i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1], stops[i]);
    }
    TabToCheckedRadios(page);
}
