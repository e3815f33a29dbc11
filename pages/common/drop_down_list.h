#pragma once

#include <QComboBox>

// A drop-down list that opens below its field as a list of at most the height the layout
// gives it (a drop-down's layout height is that of its open list), scrolling when it holds
// more. Some styles would otherwise open it over the field, as tall as its entries or the
// screen.
class CDropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit CDropDownList(QWidget* parent = nullptr);

    // Field and open list together, in pixels.
    void SetOpenHeight(int pixels) { openHeight = pixels; }

    void showPopup() override;

private:
    int openHeight = 0;
};
