#include "fonts.h"

QFont DialogFont() {
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(8);
    return font;
}

QFont VerdanaFont() {
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    return font;
}

QFont LabelFont(int language) {
    return language != 0 ? DialogFont() : VerdanaFont();
}

QFont RoundButtonFont() {
    // Qt knows no icon-title font; its usual size, 9 pt, keeps the buttons in proportion with
    // the layouts, which follow the fixed 8 pt dialog font rather than the desktop's.
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(9);
    return font;
}
