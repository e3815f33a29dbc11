#pragma once

#include <QFont>

class QLabel;

// The mode pages' title (15 pt) and caption (13 pt) fonts: "微软雅黑" for Chinese (language
// non-zero), "Verdana" for English.
QFont PageTitleFont(int language);
QFont PageCaptionFont(int language);

// Draws the label on the button-face colour, as the pages' title and captions are.
void PaintOnButtonFace(QLabel* label);
