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
    CHighlightGroup row;
    for (int code = 0; code < kInputCount; ++code) {
        row.Add(CreatePageButton(style, parent, InputCaption(code)));
    }
    return row;
}
