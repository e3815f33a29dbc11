/*
 * Applies latching, visibility, enabling and descriptions to a list of button pointers kept in the
 * order they were added, so the order of the Add calls fixes each index. Latch and AlsoLatch look
 * a button up through At, whose null result turns a bad index into a call without effect.
 */
#include "highlight_group.h"

#include <QLabel>

#include "accessible_names.h"
#include "round_button.h"

void CHighlightGroup::Add(CRoundButton* button) {
    button->SetShowsSelection(true);
    buttons.push_back(button);
}

void CHighlightGroup::Latch(int index) {
    UnlatchAll();
    AlsoLatch(index);
}

void CHighlightGroup::AlsoLatch(int index) {
    if (CRoundButton* button = At(index)) {
        button->SetLatched(true);
    }
}

void CHighlightGroup::UnlatchAll() {
    for (CRoundButton* button : buttons) {
        button->SetLatched(false);
    }
}

void CHighlightGroup::SetVisible(bool visible) {
    for (CRoundButton* button : buttons) {
        button->setVisible(visible);
    }
}

void CHighlightGroup::SetEnabled(bool enabled) {
    for (CRoundButton* button : buttons) {
        button->setEnabled(enabled);
    }
}

void CHighlightGroup::DescribeBy(QLabel* rowLabel) {
    for (CRoundButton* button : buttons) {
        DescribeByCaptions(button, {rowLabel});
    }
}

CRoundButton* CHighlightGroup::At(int index) const {
    // Tested while still signed, since the cast below would turn -1 into a huge index.
    if (index < 0 || index >= Size()) {
        return nullptr;
    }
    return buttons[static_cast<size_t>(index)];
}
