#pragma once

#include <QFont>

// Fonts are asked for by name; where a face is missing fontconfig's substitute is used.

// 8 pt "微软雅黑": the font of the dialogs' layouts.
QFont DialogFont();
// 8 pt "Verdana".
QFont VerdanaFont();
// The main window's label font: 8 pt "微软雅黑" for Chinese (language non-zero), else Verdana.
QFont LabelFont(int language);
// The icon-title font (9 pt) with its face replaced by "Verdana": what pages give their
// round buttons.
QFont RoundButtonFont();
