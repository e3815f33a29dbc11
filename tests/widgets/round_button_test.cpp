/*
 * Checks the round buttons by their pixels, from the shared sprite to the painted widget. A style
 * renders one sprite of six stacked square rows; a button given that style stretches them into six
 * state images of its own size, and painting shows the one for its current state. So the tests
 * render the style or paint the button first and read the images afterwards. Where a test uses
 * both, the style is declared before the buttons that point to it and is therefore destroyed after
 * them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "round_button.h"
#include "theme_colours.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// Grabbing runs the widget's painting without showing a window, which also builds the state images
// that the tests read. The conversion leaves opaque pixels that compare directly with qRgb values.
QImage Paint(CRoundButton& button) {
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(RoundButtonSprite, CentreOfNormalRowIsWhiteAndCornersAreBackground) {
    CRoundButtonStyle style;
    style.RenderSprite();
    const int r = style.halfSizeX;
    ASSERT_EQ(r, 11);
    ASSERT_EQ(style.halfSizeY, 11);
    // An odd cell has a true centre pixel: 2 * 11 + 1 = 23 puts it at (11, 11), and six cells make
    // a sprite of 23 x 138.
    const int cell = 2 * r + 1;
    ASSERT_EQ(style.sprite.size(), QSize(cell, 6 * cell));

    EXPECT_EQ(style.sprite.pixel(r, r + cell), kWhite);
    // Everything beyond the blended outer edge is the row's background.
    const double edge = style.outerRadius + style.ringWidth / 4;
    for (int row : {0, 1, 2, 4, 5}) {
        for (int x = 0; x < cell; ++x) {
            for (int y = 0; y < cell; ++y) {
                if (std::hypot(x - r, y - r) <= edge) {
                    continue;
                }
                // Forcing the alpha bits to opaque leaves only the colour to compare.
                EXPECT_EQ(style.sprite.pixel(x, y + row * cell) | 0xFF000000u,
                          style.colours[row].background)
                    << "row " << row << " at " << x << "," << y;
            }
        }
    }
}

TEST(RoundButtonSprite, RingPeaksInTheRowColourAtMidWidth) {
    CRoundButtonStyle style;
    style.RenderSprite();
    const int r = style.halfSizeX;
    const int cell = 2 * r + 1;
    // Distance 9 from the centre is the middle of the ring between 8 and 10.
    const struct {
        int row;
        QRgb ring;
    } cases[] = {{1, kWhite}, {2, qRgb(0, 255, 0)}, {4, qRgb(164, 128, 128)}};
    for (const auto& c : cases) {
        // Both points lie 9 from the centre, one above it and one to its right: for row 1 they are
        // (11, 25) and (20, 34).
        EXPECT_EQ(style.sprite.pixel(r, r - 9 + c.row * cell), c.ring) << "row " << c.row;
        EXPECT_EQ(style.sprite.pixel(r + 9, r + c.row * cell), c.ring) << "row " << c.row;
    }
}

// A 25 x 15 button: corners of 7 (half its height), one row of left and right edge, and the
// sprite's centre stretched over the middle.
TEST(RoundButtonCompose, NineSliceOfNarrowButtonUsesCornerSizeSeven) {
    CRoundButtonStyle style;
    CRoundButton button(&style);
    button.resize(25, 15);
    // The state images exist only after a paint, so this must come before they are read.
    Paint(button);
    const QImage& images = button.StateImagesForTest();
    ASSERT_EQ(images.size(), QSize(25, 6 * 15));
    const QImage& sprite = style.sprite;
    const int r = style.halfSizeX;
    const int k = 7;
    const int w = 25;
    const int h = 15;
    auto spriteY = [&](int y) {
        if (y < k) {
            return y * r / k;
        }
        if (y >= h - k) {
            return r + 1 + (y - (h - k)) * r / k;
        }
        return r;
    };
    // The same mapping across the width: columns 7 to 17 all repeat sprite column 11, and the
    // right corner runs from x 18 (column 12) to x 24 (column 21).
    auto spriteX = [&](int x) {
        if (x < k) {
            return x * r / k;
        }
        if (x >= w - k) {
            return r + 1 + (x - (w - k)) * r / k;
        }
        return r;
    };
    for (int state = 0; state < 6; ++state) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Away from the caption, which is drawn over the middle.
                if (x >= k && x < w - k) {
                    continue;
                }
                const QRgb expected = sprite.pixel(spriteX(x), spriteY(y) + state * (2 * r + 1));
                ASSERT_EQ(images.pixel(x, y + state * h), expected)
                    << "state " << state << " at " << x << "," << y;
            }
        }
    }
}

TEST(RoundButtonPaint, EachStateShowsItsRing) {
    CRoundButtonStyle style;
    CRoundButton button(&style);
    button.resize(60, 30);  // corners of 11: the sprite's quarters unscaled
    const QPoint ringTop(30, 2);

    EXPECT_EQ(Paint(button).pixel(ringTop), kWhite);

    button.SetLatched(true);
    const QImage latched = Paint(button);
    EXPECT_EQ(latched.pixel(ringTop), qRgb(0, 255, 0));
    // The face of a latched button is dark: button shadow, shaded.
    EXPECT_LT(qGreen(latched.pixel(4, 15)), 200);

    // The button is still latched here, so this also shows that the pressed look takes precedence
    // over the latched one.
    button.setDown(true);
    EXPECT_EQ(Paint(button).pixel(ringTop), qRgb(164, 128, 128));
    button.setDown(false);

    // Latched and disabled (the input in use that a rule also locks): the ring stays.
    button.setEnabled(false);
    EXPECT_EQ(Paint(button).pixel(ringTop), qRgb(0, 255, 0));
    EXPECT_EQ(button.StateRow(), CRoundButtonStyle::kLatchedDisabled);

    button.SetLatched(false);
    const QImage disabled = Paint(button);
    // Once unlatched, the disabled button has no ring to see: the same pixel is plain button face.
    EXPECT_EQ(disabled.pixel(ringTop), theme::kButtonFaceRgb);
    EXPECT_EQ(button.StateRow(), CRoundButtonStyle::kDisabled);
}

TEST(RoundButtonPaint, DisabledCaptionIsGreyAndNormalCaptionBlack) {
    CRoundButtonStyle style;
    CRoundButton button(&style, QStringLiteral("MMMM"));
    button.resize(80, 30);
    // Scans only x 12 to 67 and y 8 to 21, well inside the ring, so that the border cannot supply
    // the darkest pixel.
    auto darkest = [](const QImage& image) {
        int best = 255;
        for (int y = 8; y < 22; ++y) {
            for (int x = 12; x < 68; ++x) {
                best = std::min(best, qGray(image.pixel(x, y)));
            }
        }
        return best;
    };
    EXPECT_LT(darkest(Paint(button)), 40);
    button.setEnabled(false);
    const int grey = darkest(Paint(button));
    // The lower bound rules out the near-black, below 40, that the enabled caption must reach.
    EXPECT_GT(grey, 100);
    EXPECT_LE(grey, 140);
}

// Where the caption drew: the pixels in which a state image differs from the same button
// without caption.
QRect CaptionInk(CRoundButtonStyle& style, const QString& caption, const QSize& size, int row) {
    CRoundButton plain(&style);
    CRoundButton captioned(&style, caption);
    // Both buttons get the same style, font and size, so that a differing pixel can come only from
    // the caption.
    for (CRoundButton* button : {&plain, &captioned}) {
        button->SetButtonFont(QFont(QStringLiteral("Verdana"), 9));
        button->resize(size);
        Paint(*button);
    }
    QRect ink;
    const int h = size.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (plain.StateImagesForTest().pixel(x, y + row * h) !=
                captioned.StateImagesForTest().pixel(x, y + row * h)) {
                // Uniting single pixels grows the bounding box of the ink; with no difference at
                // all the rectangle stays empty.
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// Chinese glyphs fill their whole em: on a low button they would touch the ring and vanish
// into the dark face of the latched look. Every caption keeps inside the face, with margin.
TEST(RoundButtonPaint, CaptionsStayInsideTheFace) {
    struct Case {
        const char* caption;
        QSize size;
    };
    const Case cases[] = {
        {"保存", {58, 23}},       {"画面1", {66, 28}}, {"断开连接", {72, 52}},
        {"Disconnect", {72, 52}}, {"M1", {66, 28}},    {"划像:左上->右下", {168, 28}},
        {"Save", {58, 23}},       {"IMG1", {38, 15}},
    };
    CRoundButtonStyle style;
    // Serves only for layout questions: the size is passed in with each call, so the probe is
    // never resized or painted.
    CRoundButton probe(&style);
    for (const Case& c : cases) {
        const QString caption = QString::fromUtf8(c.caption);
        const QRect area = probe.CaptionArea(c.size);
        for (int row : {CRoundButtonStyle::kNormal, CRoundButtonStyle::kLatched}) {
            const QRect ink = CaptionInk(style, caption, c.size, row);
            // Tells a caption that was not drawn apart from one drawn outside the area, since an
            // empty rectangle is not contained either.
            ASSERT_FALSE(ink.isEmpty()) << c.caption;
            EXPECT_TRUE(area.contains(ink))
                << c.caption << " row " << row << ": ink " << ink.x() << "," << ink.y() << " "
                << ink.width() << "x" << ink.height();
        }
    }
    // A caption that fits keeps the button's font.
    probe.SetButtonFont(QFont(QStringLiteral("Verdana"), 9));
    // QFontInfo gives the pixel size of the font actually used, so the sizes compare even if one
    // font was set in points and the other in pixels.
    EXPECT_EQ(QFontInfo(probe.LayOutCaption(QStringLiteral("M1"), {66, 28}).font).pixelSize(),
              QFontInfo(probe.ButtonFont()).pixelSize());
}

TEST(RoundButtonCache, RebuildsOnlyAfterSizeStyleFontOrCaptionChange) {
    CRoundButtonStyle style;
    CRoundButtonStyle other;
    CRoundButton button(&style, QStringLiteral("Set"));
    button.resize(50, 24);
    Paint(button);
    // The first paint builds the images once; the later counts are measured from this 1.
    ASSERT_EQ(button.RenderCountForTest(), 1);

    button.SetLatched(true);
    Paint(button);
    button.SetLatched(false);
    button.setDown(true);
    Paint(button);
    button.setDown(false);
    Paint(button);
    EXPECT_EQ(button.RenderCountForTest(), 1) << "a highlight change costs only a copy";

    button.setText(QStringLiteral("Set"));
    Paint(button);
    EXPECT_EQ(button.RenderCountForTest(), 1) << "the same caption again";

    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"caption", [&] { button.setText(QStringLiteral("Reset")); }},
        {"size", [&] { button.resize(60, 24); }},
        {"style", [&] { button.SetRoundButtonStyle(&other); }},
        {"font", [&] { button.SetButtonFont(QFont(QStringLiteral("Verdana"), 9)); }},
    };
    int expected = 1;
    // The changes add up on one button, each followed by one paint, so the count runs from 2 to 5.
    // After a missed rebuild the later entries fail too, because the expected count goes on
    // rising.
    for (const auto& c : changes) {
        c.apply();
        Paint(button);
        EXPECT_EQ(button.RenderCountForTest(), ++expected) << c.change;
    }
}

TEST(RoundButtonStyleSharing, SpriteIsRenderedOncePerStyle) {
    CRoundButtonStyle style;
    CRoundButton first(&style, QStringLiteral("A"));
    CRoundButton second(&style, QStringLiteral("B"));
    first.resize(30, 20);
    second.resize(40, 20);
    Paint(first);
    ASSERT_TRUE(style.rendered);
    // Rendering the sprite anew would change its cache key, so an equal key after the second
    // button's paint proves that it was reused.
    const qint64 key = style.sprite.cacheKey();
    Paint(second);
    EXPECT_EQ(style.sprite.cacheKey(), key);
}

TEST(RoundButtonStyleSharing, WithoutStyleOnlyTheCaptionIsDrawn) {
    CRoundButton button(nullptr, QStringLiteral("X"));
    button.resize(40, 20);
    const QImage image = Paint(button);
    // Two points near the edge, one by a corner and one at the top middle, must show bare button
    // face.
    EXPECT_EQ(image.pixel(2, 2), theme::kButtonFaceRgb);
    EXPECT_EQ(image.pixel(20, 1), theme::kButtonFaceRgb);
}

}  // namespace
