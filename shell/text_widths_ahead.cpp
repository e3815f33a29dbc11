/*
 * Measures known texts on a helper thread and answers later width lookups from its table. The
 * constructor takes over the requests and starts the helper; the first lookup that finds a listed
 * text joins it, and the table is read only after that.
 */
#include "text_widths_ahead.h"

#include <QFontMetrics>
#include <algorithm>

TextWidthsAhead::TextWidthsAhead(std::vector<Texts> wantedTexts)
    : wanted(std::move(wantedTexts)), widths(wanted.size()) {
    for (const Texts& texts : wanted) {
        uiFonts.push_back(texts.font());
    }
    measurer = std::thread([this] {
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            const QFontMetrics metrics(wanted[i].font());
            for (const QString& text : wanted[i].texts) {
                widths[i].push_back(metrics.horizontalAdvance(text));
            }
        }
    });
}

TextWidthsAhead::~TextWidthsAhead() {
    if (measurer.joinable()) {
        measurer.join();
    }
}

int TextWidthsAhead::HorizontalAdvance(const QFont& font, const QString& text) {
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (uiFonts[i] != font) {
            continue;
        }
        const std::vector<QString>& texts = wanted[i].texts;
        const auto found = std::find(texts.begin(), texts.end(), text);
        if (found != texts.end()) {
            // A thread can be joined once, so later hits skip this and read the table directly.
            if (measurer.joinable()) {
                measurer.join();
            }
            return widths[i][found - texts.begin()];
        }
    }
    return QFontMetrics(font).horizontalAdvance(text);
}
