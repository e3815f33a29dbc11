#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

// Layouts are given in dialog units of the dialog's font: one horizontal unit is a quarter of
// the average character width, one vertical unit an eighth of the character height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int X(int units) const;  // horizontal units to pixels
    int Y(int units) const;  // vertical units to pixels
    QRect ToPixels(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;
    // Places `child` at the dialog-unit rectangle (x, y, width, height) of its parent.
    void Place(QWidget* child, int x, int y, int width, int height) const;
    // The same with the rectangle in dialog units, as layout tables give it.
    void Place(QWidget* child, const QRect& rect) const;

    int baseX = 0;  // average character width in pixels
    int baseY = 0;  // character height in pixels
};
