#pragma once

#include <vector>

class CRoundButton;
class QLabel;

// A group of round buttons of which the pages latch one as the selection highlight, indexed
// by the record value the group stands for (input code, memory, time, ...).
class CHighlightGroup {
public:
    void Add(CRoundButton* button);
    // Unlatches every button, then latches the one at `index`; an index outside the group
    // (a value the record may hold after a read-back) latches none.
    void Latch(int index);
    // Latches the button at `index` too, leaving the others as they are.
    void AlsoLatch(int index);
    void UnlatchAll();
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    // Where rows of like buttons share a page (the input rows of two or four images), each
    // button is described for assistive technology by its row's label.
    void DescribeBy(QLabel* rowLabel);

    CRoundButton* At(int index) const;
    int Size() const { return static_cast<int>(buttons.size()); }

private:
    std::vector<CRoundButton*> buttons;
};
