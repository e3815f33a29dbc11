#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "focus_mark.h"
#include "round_button.h"

namespace {

QImage Render(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A button in a shown, active window, beside another that can take the focus from it.
class FocusMarkTest : public ::testing::Test {
protected:
    void SetUp() override {
        button.setGeometry(10, 10, 80, 28);
        other.setGeometry(10, 50, 80, 28);
        window.resize(100, 90);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    QWidget window;
    CRoundButtonStyle style;
    CRoundButton button{&style, QStringLiteral("HDMI"), &window};
    CRoundButton other{&style, QStringLiteral("M1"), &window};
};

// In every state a focus can meet, the mark lies between the ring and the caption, stands
// out from the face it covers, and is gone again once the focus has left; without focus the
// button shows its state image exactly, as before there was a mark.
TEST_F(FocusMarkTest, DrawnInsideTheFaceOnlyWhileTheButtonHasTheFocus) {
    const struct {
        const char* state;
        bool latched;
        bool down;
    } cases[] = {{"normal", false, false}, {"latched", true, false}, {"pressed", false, true}};
    const QRect all = button.rect();
    const QRect insideRing = all.adjusted(3, 3, -3, -3);
    const QRect captionKeptClear = button.CaptionArea(all.size()).adjusted(2, 2, -2, -2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        button.SetLatched(c.latched);
        button.setDown(c.down);
        other.setFocus();
        const QImage unfocused = Render(button);
        const int h = all.height();
        EXPECT_EQ(unfocused,
                  button.StateImagesForTest().copy(0, button.StateRow() * h, all.width(), h));
        button.setFocus();
        ASSERT_TRUE(button.hasFocus());
        const QImage focused = Render(button);
        int standingOut = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < all.width(); ++x) {
                const QRgb before = unfocused.pixel(x, y);
                const QRgb after = focused.pixel(x, y);
                if (before == after) {
                    continue;
                }
                EXPECT_TRUE(insideRing.contains(x, y)) << x << "," << y;
                EXPECT_FALSE(captionKeptClear.contains(x, y)) << x << "," << y;
                standingOut += ContrastRatio(before, after) >= 3.0 ? 1 : 0;
            }
        }
        // At least every other pixel of a ring once round the face.
        EXPECT_GE(standingOut, all.width() + h - 4 * 4);
        other.setFocus();
        button.setDown(c.down);  // losing the focus lets a pressed button go
        EXPECT_EQ(Render(button), unfocused);
    }
}

TEST(ContrastRatio, MatchesTheGuidelinesFigures) {
    EXPECT_NEAR(ContrastRatio(qRgb(0, 0, 0), qRgb(255, 255, 255)), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(qRgb(255, 255, 255), qRgb(255, 255, 255)), 1.0, 0.001);
    // The seed's tile title, red on the grey band.
    EXPECT_NEAR(ContrastRatio(qRgb(255, 0, 0), qRgb(196, 196, 196)), 2.3, 0.05);
}

}  // namespace
