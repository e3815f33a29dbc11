#pragma once

#include <QString>

#include "highlight_group.h"

class QWidget;
class CRoundButton;
struct CRoundButtonStyle;

// A round button of a page: the page's shared style and the round-button font.
CRoundButton* CreatePageButton(CRoundButtonStyle& style, QWidget* parent, const QString& caption);

// The input name of a code as text; any other code names nothing.
QString InputCaption(int code);

// Six input buttons captioned with the input names, indexed by input code.
CHighlightGroup CreateInputRow(CRoundButtonStyle& style, QWidget* parent);

// The input AUTO (VGA auto adjustment) works on.
constexpr int kInputVga = 3;

// Input codes in the order the rows show them, left to right: V1, V2, VGA, DVI, HDMI, SDI.
constexpr int kInputRowOrder[6] = {5, 4, 3, 2, 1, 0};
