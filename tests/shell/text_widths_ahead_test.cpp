#include <gtest/gtest.h>

#include <QFontMetrics>
#include <vector>

#include "fonts.h"
#include "text_widths_ahead.h"
#include "ui_text.h"

namespace {

// The widths measured on the helper thread are the UI thread's own, for the main window's
// captions in both languages in every font it measures them in (the Chinese ones come from
// a fallback face); a font or a text that was not asked for is measured as it is.
TEST(TextWidthsAhead, WidthsAreTheUiThreadsOwn) {
    std::vector<QString> captions;
    for (TextKey key : {TextKey::kMainCommunication, TextKey::kMainControl, TextKey::kMainColour,
                        TextKey::kMainAdvanced, TextKey::kConnect, TextKey::kDisconnect}) {
        for (int language : {0, 1}) {
            captions.push_back(UiText(key, language));
        }
    }
    QFont (*const fonts[])() = {&VerdanaFont, &DialogFont, &RoundButtonFont};
    std::vector<TextWidthsAhead::Texts> wanted;
    for (auto* font : fonts) {
        wanted.push_back({font, captions});
    }
    TextWidthsAhead ahead(wanted);
    for (auto* font : fonts) {
        const QFontMetrics metrics(font());
        for (const QString& caption : captions) {
            EXPECT_EQ(ahead.HorizontalAdvance(font(), caption), metrics.horizontalAdvance(caption))
                << caption.toStdString() << " in " << font().toString().toStdString();
        }
    }

    QFont larger = VerdanaFont();
    larger.setPointSize(20);
    const QString notAsked = QStringLiteral("Not asked for");
    EXPECT_EQ(ahead.HorizontalAdvance(larger, captions[0]),
              QFontMetrics(larger).horizontalAdvance(captions[0]));
    EXPECT_GT(ahead.HorizontalAdvance(larger, captions[0]),
              ahead.HorizontalAdvance(VerdanaFont(), captions[0]));
    EXPECT_EQ(ahead.HorizontalAdvance(VerdanaFont(), notAsked),
              QFontMetrics(VerdanaFont()).horizontalAdvance(notAsked));
}

}  // namespace
