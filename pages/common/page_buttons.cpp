#include "page_buttons.h"

#include "codes.h"
#include "fonts.h"
#include "round_button.h"

CRoundButton* CreatePageButton(CRoundButtonStyle& style, QWidget* parent, const QString& caption) {
    auto* button = new CRoundButton(&style, caption, parent);
    button->SetRoundButtonStyle(&style);
    button->SetButtonFont(RoundButtonFont());
    return button;
}

QString InputCaption(int code) {
    return QString::fromLatin1(InputName(code));
}

CHighlightGroup CreateInputRow(CRoundButtonStyle& style, QWidget* parent) {
    // Made in the row's order, so that Tab goes along the row as it is shown.
    CRoundButton* buttons[kInputCount] = {};
    for (int code : kInputRowOrder) {
        buttons[code] = CreatePageButton(style, parent, InputCaption(code));
    }
    CHighlightGroup row;
    for (CRoundButton* button : buttons) {
        row.Add(button);
    }
    return row;
}
