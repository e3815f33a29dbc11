/*
 * Drives a diagram canvas widget through its public calls and checks the state and pixels that
 * result: paper size, zoom, scroll bars, coordinate conversion, grid, section lines and stacking.
 * The shared fixture supplies the page, the container and the canvas. A test that needs a fixed
 * paper size writes it into the container before calling Create; left at 0, the paper takes the
 * size of the client area. Drawing tests read single pixels from RenderOffscreen with the alpha
 * byte masked off, and one test compares that picture with what the window shows.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "canvas_fixture.h"

namespace {

using CanvasWindow = CanvasFixture;

// QColor::rgb() sets the alpha byte to 0xFF. Masking it off lets the result be compared with image
// pixels that are masked in the same way.
QRgb Colour(ColourRef colour) {
    return ToQColor(colour).rgb() & 0xFFFFFF;
}

TEST_F(CanvasWindow, NewCanvasFollowsItsPlaceholder) {
    Create(300, 200);
    EXPECT_EQ(canvas.GetPaperSize(), QSize(300, 200));
    // Zero in the container means that no paper size is fixed. The paper then measures 300 by 200
    // because the canvas does, and the container keeps its zeros.
    EXPECT_EQ(container.paperWidth, 0);
    EXPECT_EQ(container.paperHeight, 0);
    EXPECT_FALSE(canvas.HasHScrollBar());
    EXPECT_FALSE(canvas.HasVScrollBar());
    EXPECT_DOUBLE_EQ(canvas.GetZoom(), 1.0);
    EXPECT_EQ(canvas.GetClientSize(), canvas.viewport()->size());
    EXPECT_TRUE(canvas.isVisible());
    EXPECT_EQ(canvas.geometry(), QRect(10, 10, 300, 200));
}

// With a null container the canvas makes its own during Create, so AddObject has a list to put the
// tile in. The tile is handed over as a raw pointer and is not deleted here.
TEST_F(CanvasWindow, CreateWithoutContainerOwnsOne) {
    canvas.Create(QRect(0, 0, 120, 80), &page, nullptr);
    ASSERT_NE(canvas.GetDiagramEntityContainer(), nullptr);
    canvas.AddObject(new CDiagramButton);
    EXPECT_EQ(canvas.GetDiagramEntityContainer()->GetSize(), 1);
}

// Requests above 10 give 10, and zero or negative requests give kSmallestZoom. The zoom has to
// stay above zero because ScreenToVirtual divides by it.
TEST_F(CanvasWindow, ZoomIsClampedAndStaysPositive) {
    Create();
    const struct {
        double asked, zoom;
    } cases[] = {{20, 10.0},
                 {10, 10.0},
                 {2.5, 2.5},
                 {0, CDiagramEditor::kSmallestZoom},
                 {-3, CDiagramEditor::kSmallestZoom}};
    for (const auto& c : cases) {
        canvas.SetZoom(c.asked);
        EXPECT_DOUBLE_EQ(canvas.GetZoom(), c.zoom) << c.asked;
    }
    // The keypad minus walks down to zoomMin; conversions stay defined on the way.
    canvas.SetZoom(0.05);
    // Ten steps of 0.01 down from 0.05 would end at -0.05, so the walk runs into the lower limit
    // and has to stop there.
    for (int i = 0; i < 10; ++i) {
        Key(Qt::Key_Minus, Qt::KeypadModifier);
    }
    EXPECT_GT(canvas.GetZoom(), 0.0);
    const QPoint paper = canvas.ScreenToVirtual(150, 100);
    // At the lower limit the zoom is 0.01, so 150 / 0.01 = 15000 and 100 / 0.01 = 10000. One
    // keypad plus then gives 0.02.
    EXPECT_EQ(paper, QPoint(15000, 10000));
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_NEAR(canvas.GetZoom(), 0.02, 1e-9);
}

// Paper of 300 by 200 just fits the client at zoom 1.0, so there are no bars. At zoom 2.0 it
// measures 600 by 400 and both bars appear.
TEST_F(CanvasWindow, ScrollBarsComeAndGoWithTheZoom) {
    container.paperWidth = 300;
    container.paperHeight = 200;
    Create(300, 200);
    EXPECT_FALSE(canvas.HasHScrollBar());
    canvas.SetZoom(2.0);
    ASSERT_TRUE(canvas.HasHScrollBar());
    ASSERT_TRUE(canvas.HasVScrollBar());
    // Read after the zoom, since the bars take their room from the client and the ranges below
    // depend on the size that is left.
    const QSize client = canvas.GetClientSize();
    EXPECT_EQ(client, canvas.viewport()->size());
    // Range 0..zoomed width with a page of the client width.
    EXPECT_EQ(canvas.horizontalScrollBar()->maximum(), 600 + 1 - client.width());
    EXPECT_EQ(canvas.horizontalScrollBar()->pageStep(), client.width());
    EXPECT_EQ(canvas.verticalScrollBar()->maximum(), 400 + 1 - client.height());
    canvas.SetZoom(1.0);
    EXPECT_FALSE(canvas.HasHScrollBar());
    EXPECT_FALSE(canvas.HasVScrollBar());
    EXPECT_EQ(canvas.GetHScroll(), 0);
}

// No paper size is fixed here, so the paper equals the client at zoom 1.0. At 1.01 it is 303
// pixels wide and no longer fits in 300. The bars narrow the client in their turn, and going back
// to 1.0 must still remove both of them.
TEST_F(CanvasWindow, PaperFollowingTheClientGetsBarsOnceZoomed) {
    Create(300, 200);
    canvas.SetZoom(1.01);
    EXPECT_TRUE(canvas.HasHScrollBar());
    canvas.SetZoom(1.0);
    EXPECT_FALSE(canvas.HasHScrollBar());
    EXPECT_FALSE(canvas.HasVScrollBar());
}

TEST_F(CanvasWindow, ScrollPositionsAreClamped) {
    container.paperWidth = 600;
    container.paperHeight = 400;
    Create(300, 200);
    // The maximum depends on how thick the style draws the bars, so it is read from the bar
    // instead of being written as a number.
    const int hmax = canvas.horizontalScrollBar()->maximum();
    canvas.SetHScroll(20);
    EXPECT_EQ(canvas.GetHScroll(), 20);
    canvas.SetHScroll(-5);
    EXPECT_EQ(canvas.GetHScroll(), 0);
    canvas.SetHScroll(100000);
    EXPECT_EQ(canvas.GetHScroll(), hmax);
    canvas.SetVScroll(-1);
    EXPECT_EQ(canvas.GetVScroll(), 0);
}

// Going to the screen multiplies by the zoom and subtracts the scroll position; going back adds
// the scroll position and divides. Both add 0.5 and then truncate. The flipped rectangle at the
// end becomes 20, 10, 100, 40 first, and its left edge gives 20 * 1.5 - 10 = 20.
TEST_F(CanvasWindow, PaperAndScreenConversions) {
    container.paperWidth = 600;
    container.paperHeight = 400;
    Create(300, 200);
    canvas.SetZoom(1.5);
    canvas.SetHScroll(10);
    canvas.SetVScroll(3);
    // 100 * 1.5 - 10 = 140 and 40 * 1.5 - 3 = 57. The added half is lost again in the truncation.
    EXPECT_EQ(canvas.VirtualToScreen(100, 40), QPoint(140, 57));
    EXPECT_EQ(canvas.VirtualToScreen(7.0, 7.0), QPoint(1, 8));  // 10.5 - 10 + 0.5, truncated
    EXPECT_EQ(canvas.ScreenToVirtual(140, 57), QPoint(100, 40));
    EXPECT_EQ(canvas.ScreenToVirtual(0, 0), QPoint(7, 2));  // 6.67 + 0.5 and 2 + 0.5
    // Rectangles are normalised first.
    EXPECT_EQ(canvas.VirtualToScreen(DiagramRect{100, 40, 20, 10}), (DiagramRect{20, 12, 140, 57}));
}

TEST_F(CanvasWindow, DotGridOfA316By216Paper) {
    Create(316, 216);
    canvas.SetFrameSize(0, 0);  // keep the frame off the dots
    const QImage& image = canvas.RenderOffscreen();
    auto black = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0; };
    std::vector<int> xs, ys;
    // Finds the first black pixel of each dot along row 40. The scan starts at 3 and ends before
    // 314 to keep clear of the panel's edges, and it looks back one pixel so that a dot two pixels
    // wide counts once.
    for (int x = 3; x < 314; ++x) {
        if (black(x, 40) && !black(x - 1, 40)) {
            xs.push_back(x + 1);  // a dot covers x - 1 and x
        }
    }
    for (int y = 3; y < 214; ++y) {
        if (black(40, y) && !black(40, y - 1)) {
            ys.push_back(y);
        }
    }
    EXPECT_EQ(xs, (std::vector<int>{40, 80, 120, 160, 200, 240, 280}));
    EXPECT_EQ(ys, (std::vector<int>{40, 80, 120, 160, 200}));
    // Together with the scans this fixes the shape of a dot: the one at (40, 40) covers columns 39
    // and 40 and rows 40 and 41, and column 41 is already background.
    EXPECT_TRUE(black(39, 41));
    EXPECT_EQ(image.pixel(41, 40) & 0xFFFFFF, Colour(theme::kButtonFace));
}

TEST_F(CanvasWindow, DotsFollowTheZoom) {
    container.paperWidth = 200;
    container.paperHeight = 100;
    Create(300, 200);
    canvas.SetFrameSize(0, 0);
    canvas.SetZoom(1.5);
    const QImage& image = canvas.RenderOffscreen();
    EXPECT_EQ(image.pixel(60, 60) & 0xFFFFFF, 0u);  // paper (40, 40) at zoom 1.5
    // At zoom 1.0 a dot covers this pixel. A grid that ignored the zoom would still leave it
    // black.
    EXPECT_NE(image.pixel(40, 40) & 0xFFFFFF, 0u);
}

// At zoom 0.5 the 300 by 200 paper fills only 150 by 100 pixels. The points (200, 50) and (50,
// 150) lie to the right of it and below it, while (50, 50) is still on the paper.
TEST_F(CanvasWindow, OutsideColourShowsOnlyBelowZoomOne) {
    Create(300, 200);
    const QRgb green = qRgb(0, 255, 0) & 0xFFFFFF;
    auto countGreen = [&](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += (image.pixel(x, y) & 0xFFFFFF) == green ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_EQ(countGreen(canvas.RenderOffscreen()), 0);
    canvas.SetZoom(0.5);
    const QImage& image = canvas.RenderOffscreen();
    EXPECT_EQ(image.pixel(200, 50) & 0xFFFFFF, green);
    EXPECT_EQ(image.pixel(50, 150) & 0xFFFFFF, green);
    EXPECT_NE(image.pixel(50, 50) & 0xFFFFFF, green);
}

TEST_F(CanvasWindow, RaisedPanelFrameAndSectionLabel) {
    Create(300, 200);
    const QImage& image = canvas.RenderOffscreen();
    auto at = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    // The white dotted frame of the placeholder's size: two pixels on, two off.
    const QRgb white = qRgb(255, 255, 255) & 0xFFFFFF;
    EXPECT_EQ(at(100, 0), white);
    EXPECT_EQ(at(101, 0), white);
    // Columns 100 and 101 are the white part of the four-pixel pattern. Column 102 falls in the
    // gap, where the panel's own edge shows through.
    EXPECT_EQ(at(102, 0), Colour(theme::kDarkShadow));
    EXPECT_EQ(at(299, 100), white);
    EXPECT_EQ(at(298, 100), Colour(theme::kButtonFace));
    EXPECT_EQ(at(100, 199), white);
    EXPECT_EQ(at(0, 100), white);
    // "S1" in grey at (1, 1).
    int grey = 0;
    // Counts middle greys instead of comparing glyphs, because the exact pixels of the text depend
    // on the font. More than five of them are taken as proof that a label is there.
    for (int y = 1; y < 16; ++y) {
        for (int x = 1; x < 20; ++x) {
            const QRgb c = at(x, y);
            grey += (qRed(c) < 200 && qRed(c) > 100 && qRed(c) == qBlue(c)) ? 1 : 0;
        }
    }
    EXPECT_GT(grey, 5);
    EXPECT_EQ(at(150, 150), Colour(theme::kButtonFace));
}

// Section lines divide the client evenly: two columns of 300 pixels meet at 150, three meet at 100
// and 200, and two rows of 200 meet at 100. The label of the first section is left out of the
// lists, since the test above looks at that corner.
TEST_F(CanvasWindow, SectionsDrawTheirLinesAndLabels) {
    Create(300, 200);
    const QRgb white = qRgb(255, 255, 255) & 0xFFFFFF;
    const struct {
        int columns, rows;
        std::vector<int> xs, ys;  // the section lines
        std::vector<QPoint> labels;
    } cases[] = {
        {2, 2, {150}, {100}, {{150, 0}, {0, 100}, {150, 100}}},
        {3, 1, {100, 200}, {}, {{100, 0}, {200, 0}}},
        {1, 2, {}, {100}, {{0, 100}}},
        {1, 1, {}, {}, {}},
    };
    for (const auto& c : cases) {
        canvas.SetSections(c.columns, c.rows);
        const QImage& image = canvas.RenderOffscreen();
        auto at = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
        // Two pixels wide, two on and two off from the top or the left.
        for (const int x : c.xs) {
            // The pattern repeats every four pixels from the top, so rows 4 and 5 are white and
            // row 6 is a gap. Reading x - 1 in one row and x in the next covers both columns of
            // the line.
            EXPECT_EQ(at(x - 1, 4), white) << c.columns << "x" << c.rows << " at x " << x;
            EXPECT_EQ(at(x, 5), white) << x;
            EXPECT_EQ(at(x, 6), Colour(theme::kButtonFace)) << x;
        }
        for (const int y : c.ys) {
            EXPECT_EQ(at(8, y - 1), white) << c.columns << "x" << c.rows << " at y " << y;
            EXPECT_EQ(at(9, y), white) << y;
            EXPECT_EQ(at(10, y), Colour(theme::kButtonFace)) << y;
        }
        for (const QPoint& label : c.labels) {
            int grey = 0;
            // The search starts two pixels in from the section's corner, which keeps the section
            // lines themselves out of the count.
            for (int y = label.y() + 2; y < label.y() + 14; ++y) {
                for (int x = label.x() + 2; x < label.x() + 18; ++x) {
                    const QRgb p = at(x, y);
                    grey += (qRed(p) < 200 && qRed(p) > 100 && qRed(p) == qBlue(p)) ? 1 : 0;
                }
            }
            EXPECT_GT(grey, 5) << c.columns << "x" << c.rows << " label at " << label.x() << ","
                               << label.y();
        }
        // No line where this layout has none.
        if (std::find(c.xs.begin(), c.xs.end(), 150) == c.xs.end()) {
            // Row 36 is a multiple of four, so a line at column 150 would be white here and could
            // not hide in a gap.
            EXPECT_EQ(at(150, 36), Colour(theme::kButtonFace)) << c.columns << "x" << c.rows;
        }
    }
}

// The offset on the page, the scroll position and the fractional zoom are there to bring out a
// picture that is copied to the wrong place or at the wrong scale.
TEST_F(CanvasWindow, TheWindowShowsTheOffscreenImage) {
    container.paperWidth = 500;
    container.paperHeight = 300;
    Create(300, 200);  // at (10, 10) on the page: not flush with the window
    AddTile(20, 20, 140, 110);
    AddTile(200, 150, 420, 280)->penColor = Rgb(255, 0, 0);
    for (const double zoom : {1.0, 1.5}) {
        canvas.SetZoom(zoom);
        canvas.SetHScroll(37);
        canvas.SetVScroll(11);
        canvas.Redraw();
        const QImage shown = Shown();
        EXPECT_EQ(shown, canvas.RenderOffscreen()) << zoom;
    }
}

TEST_F(CanvasWindow, EachRedrawPaintsEveryTileOnce) {
    Create();
    CDiagramButton* lower = AddTile(10, 10, 100, 100);
    CDiagramButton* upper = AddTile(50, 50, 150, 150);
    // Adding the tiles may already have painted them, so the counters start again from zero. Two
    // calls of Redraw must then give exactly two paints for each tile, although the tiles overlap.
    lower->drawCount = 0;
    upper->drawCount = 0;
    canvas.Redraw();
    canvas.Redraw();
    EXPECT_EQ(lower->drawCount, 2);
    EXPECT_EQ(upper->drawCount, 2);
    // The last entity is drawn on top.
    EXPECT_EQ(PixelAt(120, 120), Colour(theme::kButtonFace));
    EXPECT_EQ(PixelAt(140, 60), qRgb(196, 196, 196) & 0xFFFFFF);
}

// Paints like a tile but lets the canvas paint what lies beneath it.
class CSeeThroughTile : public CDiagramButton {
public:
    // The canvas asks this to decide whether it may leave out what the tile covers. Turning the
    // flag off makes it paint everything beneath, while the tile's own drawing stays the same.
    bool IsOpaque() const override { return opaque; }
    bool opaque = true;
};

// Draws the same scene twice, once leaving out covered parts and once painting all of them, and
// expects equal pictures. The rectangles include overlapping tiles, one of a single unit, one a
// unit wide and one that reaches past the paper.
TEST_F(CanvasWindow, LeavingOutWhatTilesCoverChangesNoPixel) {
    container.paperWidth = 400;
    container.paperHeight = 260;
    Create(300, 200);
    const DiagramRect rects[] = {{10, 10, 120, 90},
                                 {60, 50, 200, 150},
                                 {5, 5, 6, 6},
                                 {250, 150, 420, 280},
                                 {30, 160, 31, 190}};
    std::vector<CSeeThroughTile*> tiles;
    for (const DiagramRect& rect : rects) {
        auto* tile = new CSeeThroughTile;
        tile->labelStyle = 4;
        tile->role = 1;
        canvas.AddObject(tile);
        tile->SetRect(rect);
        tiles.push_back(tile);
    }
    // Moves the edges off whole units, to 60.4 and 50.6. If the covered area were rounded
    // outwards, a strip would be left out that the tile does not paint.
    tiles[1]->MoveRect(0.4, 0.6);
    for (const double zoom : {1.0, 1.5, 0.7}) {
        canvas.SetZoom(zoom);
        canvas.SetHScroll(7);
        for (CSeeThroughTile* tile : tiles) {
            tile->opaque = true;
        }
        // A deep copy, so that the second rendering cannot change the picture it is compared with.
        const QImage skipped = canvas.RenderOffscreen().copy();
        for (CSeeThroughTile* tile : tiles) {
            tile->opaque = false;
        }
        EXPECT_EQ(canvas.RenderOffscreen(), skipped) << zoom;
    }
}

// Index 0 is the bottom of the stack and the last index the top. With a alone selected the order
// runs b c a, then a b c, then b a c, then a b c again. Once c is selected too, the call to bring
// to front changes nothing.
TEST_F(CanvasWindow, RestackingActsOnASingleSelection) {
    Create();
    CDiagramButton* a = AddTile(10, 10, 50, 50);
    CDiagramButton* b = AddTile(60, 10, 100, 50);
    CDiagramButton* c = AddTile(110, 10, 150, 50);
    a->Select(true);
    canvas.BringSelectedToFront();
    EXPECT_EQ(container.GetAt(2), a);
    canvas.SendSelectedToBottom();
    EXPECT_EQ(container.GetAt(0), a);
    canvas.MoveSelectedUp();
    EXPECT_EQ(container.GetAt(1), a);
    canvas.MoveSelectedDown();
    EXPECT_EQ(container.GetAt(0), a);
    c->Select(true);
    // With a and c both selected, the one later in the list is returned.
    EXPECT_EQ(canvas.GetSelectedObject(), c);
    canvas.BringSelectedToFront();
    EXPECT_EQ(container.GetAt(0), a);
    EXPECT_EQ(container.GetAt(1), b);
    canvas.UnselectAll();
    EXPECT_EQ(canvas.GetSelectedObject(), nullptr);
}

TEST_F(CanvasWindow, ClearResetsZoomAndScroll) {
    container.paperWidth = 600;
    container.paperHeight = 400;
    Create(300, 200);
    canvas.SetZoom(2.0);
    canvas.SetHScroll(50);
    canvas.Clear();
    EXPECT_DOUBLE_EQ(canvas.GetZoom(), 1.0);
    EXPECT_EQ(canvas.GetHScroll(), 0);
    EXPECT_EQ(canvas.GetInteractMode(), CDiagramEditor::kModeNone);
}

// Create is never called, so the canvas has no container to look tiles up in. The mouse event goes
// to the viewport and the key event to the canvas itself, and neither may start an interaction.
// The paper size falls back to the client size.
TEST(CanvasAlone, WithoutContainerInputDoesNothing) {
    CDEditor canvas;
    canvas.resize(100, 100);
    canvas.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &press);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &key);
    EXPECT_EQ(canvas.GetInteractMode(), CDiagramEditor::kModeNone);
    EXPECT_EQ(canvas.GetPaperSize(), canvas.GetClientSize());
}

}  // namespace
