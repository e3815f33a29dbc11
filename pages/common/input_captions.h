#pragma once

#include <QString>

// The two captions of preselect mode, each prefix ending in two spaces, then the input name
// (empty for a code outside the table).
QString CurrentInputText(int language, int code);      // "当前信号:  " / "Curr. input:  "
QString PreselectedInputText(int language, int code);  // "预选信号:  " / "Pre. input:  "
