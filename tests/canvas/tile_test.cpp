/*
 * Checks a tile on its own, without a canvas: the text lines it builds, the arithmetic that turns
 * paper distances into even device pixels, and the pixels it paints. Label tests set the public
 * fields and read Labels directly. Paint tests draw into a green image, where untouched pixels
 * stay recognisable, and edit tests bracket rectangle changes with BeginEdit and CancelEdit or
 * EndEdit, since outside an edit a new rectangle leaves the device values alone.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "diagram_button.h"
#include "focus_mark.h"
#include "look.h"

namespace {

using Label = CDiagramButton::Label;
constexpr ColourRef kRed = Rgb(255, 0, 0);

// The three numbers are plain ints for readable tables and are narrowed to the tile's byte fields
// when a case runs.
struct LabelCase {
    const char* name;
    int style, role, channel;
    std::vector<Label> expected;
};

// Lines stand 15 apart, the first 5 below the tile's top, and a tile without a role leaves the
// first row empty instead of moving the others up. Style 2 indents by 5 and numbers its title
// differently: output 4 reads 2 and image 3 reads 1, while styles 3, 4 and 5 print the channel as
// it is. Styles 0 and 6 give no lines.
TEST(TileLabels, PerStyleAndRole) {
    // Tile drawn at (10, 20) with W_H 640x360 and a stored start of (96, 40).
    const QString size = "W_H:[640,360]";
    // The start less the origin set below: 96 - 32 = 64 and 40 - 8 = 32.
    const QString pos = "X_Y:[64,32]";
    const LabelCase cases[] = {
        {"style 2 output",
         2,
         1,
         1,
         {{15, 25, kRed, "Out:[1]"}, {15, 40, 0, size}, {15, 55, 0, pos}}},
        {"style 2 output 4",
         2,
         1,
         4,
         {{15, 25, kRed, "Out:[2]"}, {15, 40, 0, size}, {15, 55, 0, pos}}},
        {"style 2 image 3",
         2,
         2,
         3,
         {{15, 25, kRed, "IMG:[1]"}, {15, 40, 0, size}, {15, 55, 0, pos}}},
        {"style 2 image 4",
         2,
         2,
         4,
         {{15, 25, kRed, "IMG:[2]"}, {15, 40, 0, size}, {15, 55, 0, pos}}},
        {"style 2 no role", 2, 0, 2, {{15, 40, 0, size}, {15, 55, 0, pos}}},
        {"style 4 output 3",
         4,
         1,
         3,
         {{10, 25, kRed, "Out:[3]"}, {10, 40, 0, size}, {10, 55, 0, pos}}},
        {"style 4 image 2",
         4,
         2,
         2,
         {{10, 25, kRed, "IMG:[2]"}, {10, 40, 0, size}, {10, 55, 0, pos}}},
        {"style 4 no role", 4, 0, 1, {{10, 40, 0, size}, {10, 55, 0, pos}}},
        {"style 5 image 4",
         5,
         2,
         4,
         {{10, 25, kRed, "IMG:[4]"}, {10, 40, 0, size}, {10, 55, 0, pos}}},
        {"style 3 board",
         3,
         1,
         2,
         {{10, 25, kRed, "Board:[L],CH:[2]"},
          {10, 40, 0, size},
          {10, 55, 0, pos},
          {10, 70, 0, "Input:HDMI"}}},
        {"style 0", 0, 1, 1, {}},
        {"style 6", 6, 2, 1, {}},
    };
    for (const LabelCase& c : cases) {
        // A new tile per case, so no field carries over from the case before.
        CDiagramButton tile;
        tile.labelStyle = static_cast<std::uint8_t>(c.style);
        tile.role = static_cast<std::uint8_t>(c.role);
        tile.channel = static_cast<std::uint8_t>(c.channel);
        tile.deviceX = 96;
        tile.deviceY = 40;
        tile.deviceWidth = 640;
        tile.deviceHeight = 360;
        tile.originX = 32;
        tile.originY = 8;
        tile.boards[0] = 1;
        tile.inputName = "HDMI";
        EXPECT_EQ(tile.Labels(10, 20), c.expected) << c.name;
    }
}

TEST(TileLabels, OriginIsSubtractedAndSplitTilesShowNoTable) {
    CDiagramButton tile;
    tile.labelStyle = 4;
    tile.role = 2;
    tile.channel = 1;
    tile.deviceX = 32;
    tile.deviceY = 8;
    tile.originX = 32;
    tile.originY = 8;
    EXPECT_EQ(tile.Labels(0, 0).back().text, "X_Y:[0,0]");
    // Split mode 1 keeps the three lines; mode 2 is the one that empties the list.
    tile.splitMode = 1;
    EXPECT_EQ(tile.Labels(0, 0).size(), 3u);
    tile.splitMode = 2;
    EXPECT_TRUE(tile.Labels(0, 0).empty());
}

// The fraction is dropped towards zero first, then an odd result goes down by one: 6.9 becomes 6,
// -2.5 becomes -2, but -3 becomes -4. Negative values are therefore not the mirror image of
// positive ones.
TEST(TileDeviceValues, EvenTruncatesThenStepsDown) {
    const struct {
        double value;
        int even;
    } cases[] = {{7, 6}, {-3, -4}, {6, 6}, {33, 32}, {6.9, 6}, {-2.5, -2}, {-0.5, 0}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CDiagramButton::Even(c.value), c.even) << c.value;
    }
}

class TilePaint : public testing::Test {
protected:
    TilePaint() : image(400, 300, QImage::Format_RGB32) {
        image.fill(Qt::green);
        // The two scales differ, so a mix-up of the axes changes the expected numbers.
        tile.scaleX = 3.0;
        tile.scaleY = 2.0;
        tile.labelStyle = 4;
        tile.role = 2;
        tile.channel = 1;
    }

    // The painter ends with this function, so the image is complete when a test reads its pixels.
    void Paint(double zoom = 1.0) {
        QPainter painter(&image);
        tile.DrawObject(painter, zoom);
    }

    // Drops the alpha byte; expected colours need the same mask before they are compared.
    QRgb Pixel(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }

    QImage image;
    CDiagramButton tile;
};

TEST_F(TilePaint, PaintsAtAnyZoomLeaveThePagesValues) {
    tile.deviceX = 1000;
    tile.deviceY = 500;
    tile.deviceWidth = 64;
    tile.deviceHeight = 48;
    tile.drawCount = 0;
    tile.SetRect(10, 10, 110, 60);
    // Ends at 1.0 again, so the last drawn rectangle and the zoom can be checked against unscaled
    // numbers.
    for (const double zoom : {1.0, 0.95, 1.2, 2.0, 1.0}) {
        Paint(zoom);
        EXPECT_EQ(tile.deviceX, 1000) << zoom;
        EXPECT_EQ(tile.deviceY, 500) << zoom;
        EXPECT_EQ(tile.deviceWidth, 64) << zoom;
        EXPECT_EQ(tile.deviceHeight, 48) << zoom;
    }
    EXPECT_EQ(tile.lastDrawnRect, (DiagramRect{10, 10, 110, 60}));
    EXPECT_EQ(tile.drawCount, 5);
    EXPECT_EQ(tile.GetZoom(), 1.0);
}

// scaleX 3, scaleY 2: an edit moves each edge by its travel in even device pixels.
TEST_F(TilePaint, AnEditMovesThePagesValuesByEvenSteps) {
    tile.deviceX = 30;
    tile.deviceY = 20;
    tile.deviceWidth = 300;
    tile.deviceHeight = 100;
    tile.SetRect(10, 10, 110, 60);
    tile.BeginEdit(2.0, false);
    tile.MoveRect(1, 0);
    EXPECT_EQ(tile.deviceX, 32);  // 3 made even
    // Travel counts from BeginEdit, not from the previous move: 1 - 2 = -1 unit is -3 pixels, made
    // even -2, so 30 becomes 28. Adding up the single moves would give 32 - 6 = 26.
    tile.MoveRect(-2, 1);
    EXPECT_EQ(tile.deviceX, 28) << "a unit left is as far as a unit right";
    EXPECT_EQ(tile.deviceY, 22);
    EXPECT_EQ(tile.deviceWidth, 300) << "a move keeps the size";
    // Restores the rectangle as well as the device values.
    tile.CancelEdit();
    EXPECT_EQ(tile.deviceX, 30);
    EXPECT_EQ(tile.GetLeft(), 10);

    // A resize by the left edge leaves the right edge of the window where it was.
    tile.BeginEdit(1.0, true);
    tile.SetRect(7.0, 10.0, 110.0, 60.0);
    EXPECT_EQ(tile.deviceX, 22);  // 9 made even
    EXPECT_EQ(tile.deviceX + tile.deviceWidth, 330);
    // The right edge has travelled 1 unit, 3 pixels made even to 2, so 330 becomes 332; the bottom
    // edge travels 1 x 2 = 2, so the height 100 becomes 102.
    tile.SetRect(7.0, 10.0, 111.0, 61.0);
    EXPECT_EQ(tile.deviceX + tile.deviceWidth, 332);
    EXPECT_EQ(tile.deviceHeight, 102);
    tile.EndEdit();
    tile.SetRect(0.0, 0.0, 50.0, 50.0);  // the page places it: values stay the page's
    EXPECT_EQ(tile.deviceX, 22);
}

// Steps are symmetric, unlike Even: 3 gives 2 and -3 gives -2. A whole unit moves by at least 2
// when the scale is not zero, so 1 at 1.84 or at 1.0 gives 2, and 0.9999999 counts as whole to
// absorb rounding. Less than a unit may vanish: 0.4 x 3 = 1.2 gives 0.
TEST(TileDeviceStep, EvenSymmetricAndNeverLostOnAWholeUnit) {
    const struct {
        double paper, scale;
        int step;
    } cases[] = {
        {0, 3.0, 0},    {0.4, 3.0, 0},    {1, 3.0, 2}, {-1, 3.0, -2},
        {2, 3.0, 6},    {1, 1.84, 2},     {1, 1.0, 2}, {0.9999999, 1.84, 2},
        {57, 3.2, 182}, {-57, 3.2, -182}, {5, 0.0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CDiagramButton::DeviceStep(c.paper, c.scale), c.step)
            << c.paper << " at " << c.scale;
    }
}

TEST_F(TilePaint, TitleBandOutlineAndPanelPixels) {
    tile.penColor = Rgb(255, 0, 0);
    tile.labelStyle = 0;  // no text over the pixels checked
    tile.SetRect(20, 30, 220, 130);
    Paint();
    const QRgb band = qRgb(196, 196, 196) & 0xFFFFFF;
    EXPECT_EQ(Pixel(1 + 20, 1 + 30), band);
    EXPECT_EQ(Pixel(218, 48), band);  // row T + 18
    EXPECT_EQ(Pixel(100, 49), 0u);    // row T + 19 is black
    // Outline in penColor on L, T, R - 1 and B - 1.
    const QRgb red = qRgb(255, 0, 0) & 0xFFFFFF;
    EXPECT_EQ(Pixel(20, 100), red);
    EXPECT_EQ(Pixel(100, 30), red);
    EXPECT_EQ(Pixel(219, 100), red);
    EXPECT_EQ(Pixel(100, 129), red);
    EXPECT_EQ(Pixel(220, 100), qRgb(0, 255, 0) & 0xFFFFFF);  // R itself is outside
    // Below the band: highlight inside the left edge, shadow inside the right, face between.
    EXPECT_EQ(Pixel(21, 100), ToQColor(theme::kHighlight).rgb() & 0xFFFFFF);
    EXPECT_EQ(Pixel(218, 100), ToQColor(theme::kShadow).rgb() & 0xFFFFFF);
    EXPECT_EQ(Pixel(100, 128), ToQColor(theme::kShadow).rgb() & 0xFFFFFF);
    EXPECT_EQ(Pixel(100, 100), ToQColor(theme::kButtonFace).rgb() & 0xFFFFFF);
}

// The tile is 5 high, yet its band is painted down to row T + 19, well below the bottom edge, so
// what a tile paints can exceed its rectangle.
TEST_F(TilePaint, ShortTileStillGetsTheWholeBand) {
    tile.labelStyle = 0;
    tile.SetRect(20, 30, 60, 35);
    Paint();
    EXPECT_EQ(Pixel(40, 45), qRgb(196, 196, 196) & 0xFFFFFF);
    EXPECT_EQ(Pixel(40, 49), 0u);
}

TEST_F(TilePaint, NoBandWhenLeftIsNotLessThanRight) {
    QPainter painter(&image);
    tile.Draw(painter, 50, 50, 50, 100);
    // Ends painting before the pixel is read; this test bypasses Paint, which would do so itself.
    painter.end();
    EXPECT_EQ(Pixel(50, 55), qRgb(0, 255, 0) & 0xFFFFFF);
}

TEST_F(TilePaint, NarrowTileTextIsNotClipped) {
    tile.deviceWidth = 1920;
    tile.deviceHeight = 1080;
    tile.SetRect(20, 30, 30, 130);
    Paint();
    // The area scanned starts 10 pixels right of the tile and holds the size and position lines,
    // at T + 20 and T + 35. The green background has a grey value of 127, so the limit of 100
    // counts text alone.
    int dark = 0;
    for (int x = 40; x < 120; ++x) {
        for (int y = 50; y < 80; ++y) {
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20);
}

// The height is -11 times the zoom plus 0.5, cut towards zero: -21.5 gives 21 at zoom 2 and -5
// gives 5 at zoom 0.5. At 0.01 it is 0.39, which cuts to 0.
TEST(TileFont, HeightScalesWithTheZoom) {
    EXPECT_EQ(CDiagramButton::FontPixelSize(1.0), 10);  // -11 + 0.5 truncates to -10
    EXPECT_EQ(CDiagramButton::FontPixelSize(2.0), 21);
    EXPECT_EQ(CDiagramButton::FontPixelSize(0.5), 5);
    EXPECT_EQ(CDiagramButton::FontPixelSize(0.01), 11);  // height 0: the font's own size
}

}  // namespace

namespace {

// The title line keeps the seed's red by default; in the high-contrast look it reaches 4.5:1
// on the grey title band.
TEST(TileLabels, HighContrastTitleReadsOnTheTitleBand) {
    CDiagramButton tile;
    tile.labelStyle = 4;
    tile.role = 2;
    tile.channel = 1;
    EXPECT_EQ(tile.Labels(0, 0).front().colour, Rgb(255, 0, 0));
    SetHighContrastLook(true);
    const ColourRef title = tile.Labels(0, 0).front().colour;
    // The look is shared by the whole process, so it is switched back before the check, with the
    // colour already held in a local.
    SetHighContrastLook(false);
    EXPECT_GE(ContrastRatio(ToQRgb(title), qRgb(196, 196, 196)), 4.5);
}

}  // namespace
