#pragma once

#include <QString>

#include "codes.h"
#include "highlight_group.h"

class QWidget;
class CRoundButton;
struct CRoundButtonStyle;

// A round button of a page: the page's shared style and the round-button font.
CRoundButton* CreatePageButton(CRoundButtonStyle& style, QWidget* parent, const QString& caption);

// The input name of a code as text; any other code names nothing.
QString InputCaption(int code);

// Six input buttons captioned with the input names, indexed by input code, Tab stops in the
// row's order.
CHighlightGroup CreateInputRow(CRoundButtonStyle& style, QWidget* parent);

// Input codes in the order the rows show them, left to right.
constexpr int kInputRowOrder[kInputCount] = {kInputV1,  kInputV2,   kInputVga,
                                             kInputDvi, kInputHdmi, kInputSdi};
