/*
 * Builds the page fonts from language and point size, and gives labels the button-face background.
 */
#include "page_fonts.h"

#include <QLabel>
#include <QPalette>

namespace {

QFont PageFont(int language, int points) {
    QFont font(language != 0 ? QStringLiteral("微软雅黑") : QStringLiteral("Verdana"));
    font.setPointSize(points);
    return font;
}

}  // namespace

QFont PageTitleFont(int language) {
    return PageFont(language, 15);
}

QFont PageCaptionFont(int language) {
    return PageFont(language, 13);
}

void PaintOnButtonFace(QLabel* label) {
    QPalette palette = label->palette();
    // A label fills itself with the Window colour, and only when auto-fill is on, so both settings
    // are needed.
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}
