#include "fonts.h"

#include <QApplication>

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
    // The desktop's general font stands in for the icon-title font, which Qt does not expose.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Verdana")});
    return font;
}
