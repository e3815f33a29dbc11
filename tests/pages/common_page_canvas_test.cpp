// Tiles placed on a page canvas from the record's windows.

#include <gtest/gtest.h>

#include <QWidget>
#include <utility>
#include <vector>

#include "common/page_canvas.h"
#include "diagram_button.h"

namespace {

// Each test starts with a canvas framed at 500 x 278 inside an 800 x 600 page and one tile for
// channel 3. The canvas hands out the tile as a plain pointer, so the fixture does not delete it.
// page is declared before canvas and so outlives it on destruction.
class CommonPageCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        page.resize(800, 600);
        canvas.Create(&page, QRect(10, 20, 500, 278));
        tile = canvas.AddTile(3, kLabelsLayer, kTileRoleOutput);
    }

    QWidget page;
    CPageCanvas canvas;
    CDiagramButton* tile = nullptr;
};

TEST_F(CommonPageCanvas, TakesItsPixelSizeFromTheFrame) {
    EXPECT_EQ(canvas.pixelWidth, 500);
    EXPECT_EQ(canvas.pixelHeight, 278);
    EXPECT_EQ(canvas.editor.geometry(), QRect(10, 20, 500, 278));
    EXPECT_EQ(canvas.editor.GetRestraint(), CDiagramEditor::RestraintMargins);
    EXPECT_EQ(canvas.editor.frameWidth, 500);
    EXPECT_EQ(canvas.editor.frameHeight, 278);
    EXPECT_EQ(canvas.editor.sectionColumns, 1);
    EXPECT_EQ(canvas.container.GetSize(), 1);
    EXPECT_EQ(tile->channel, 3);
    EXPECT_EQ(tile->originX, 32);
    EXPECT_EQ(tile->originY, 8);
}

TEST_F(CommonPageCanvas, PlacesTruncatedByPixelsOverExtent) {
    canvas.SetTileScale(tile, 2000, 1112);
    // The scale is record units per pixel, the inverse of the placing ratio: 2000 / 500 = 4.
    EXPECT_DOUBLE_EQ(tile->scaleX, 4.0);
    // Set away from zero so that the last check proves that placing resets it.
    tile->drawCount = 7;
    // The window is given as width, height, x, y. Each value is scaled by 0.25 and cut: 33 gives
    // 8.25 and then 8, 1001 gives 250.25 and then 250.
    canvas.PlaceTile(tile, {1001, 333, 33, 9}, 2000, 1112);
    // 500 / 2000 = 0.25 and 278 / 1112 = 0.25.
    EXPECT_EQ(tile->GetRect(), (DiagramRect{8, 2, 8 + 250, 2 + 83}));
    // The tile keeps the window in record units too, unscaled, so no precision is lost to the
    // pixel rounding.
    EXPECT_EQ(tile->deviceX, 33);
    EXPECT_EQ(tile->deviceY, 9);
    EXPECT_EQ(tile->deviceWidth, 1001);
    EXPECT_EQ(tile->deviceHeight, 333);
    EXPECT_EQ(tile->drawCount, 0);
}

TEST_F(CommonPageCanvas, PlacesWithoutRoundingWhenAsked) {
    // The last argument turns the truncation off, so 33 * 0.25 stays 8.25.
    canvas.PlaceTile(tile, {1001, 333, 33, 9}, 2000, 1112, false);
    EXPECT_DOUBLE_EQ(tile->GetLeft(), 8.25);
    EXPECT_DOUBLE_EQ(tile->GetRight(), 8.25 + 250.25);
}

TEST_F(CommonPageCanvas, ParksRightOfThePaper) {
    // The paper is 500 pixels wide, so a left edge of 501 is out of view; the parked tile shrinks
    // to one pixel square.
    canvas.ParkTile(tile, 1);
    EXPECT_EQ(tile->GetRect(), (DiagramRect{501, 0, 502, 1}));
}

TEST_F(CommonPageCanvas, ZeroExtentPutsTheTileAtTheOrigin) {
    // An extent of zero leaves nothing to divide by. The tile becomes one pixel at the origin, yet
    // its record window is still stored.
    canvas.PlaceTile(tile, {1920, 1080, 32, 8}, 0, 0);
    EXPECT_EQ(tile->GetRect(), (DiagramRect{0, 0, 1, 1}));
    EXPECT_EQ(tile->deviceWidth, 1920);
}

TEST_F(CommonPageCanvas, FrontsOnlyASingleSelectedTile) {
    CDiagramButton* second = canvas.AddTile(4, kLabelsLayer, kTileRoleOutput);
    tile->Select(true);
    second->Select(true);
    // With two tiles selected the order must stay as added; with one, that tile moves to the last
    // index.
    canvas.FrontSingleSelected();
    EXPECT_EQ(canvas.container.GetAt(0), tile);
    second->Select(false);
    canvas.FrontSingleSelected();
    EXPECT_EQ(canvas.container.GetAt(1), tile);
}

TEST_F(CommonPageCanvas, SplitAreaIsThePixelSize) {
    canvas.SetSplitAreaToPixelSize(tile);
    EXPECT_EQ(tile->splitAreaWidth, 500);
    EXPECT_EQ(tile->splitAreaHeight, 278);
}

// Each code reaches its own handler with the tiles; other codes and empty lists reach none.
TEST_F(CommonPageCanvas, NotificationsReachTheHandlerOfTheirCode) {
    std::vector<std::pair<int, CanvasNotifyList>> seen;
    canvas.OnNotify(kNotifyMoveEnded, [&](const CanvasNotifyList& tiles) {
        seen.push_back({kNotifyMoveEnded, tiles});
    });
    canvas.OnNotify(kNotifyResizeEnded, [&](const CanvasNotifyList& tiles) {
        seen.push_back({kNotifyResizeEnded, tiles});
    });
    const CanvasNotifyList one{tile};
    // Emitted in another order than the handlers were registered, so seen shows the order of
    // arrival.
    emit canvas.editor.CanvasNotify(one, kNotifyResizeEnded);
    emit canvas.editor.CanvasNotify(one, kNotifyDoubleClick);
    emit canvas.editor.CanvasNotify({}, kNotifyMoveEnded);
    emit canvas.editor.CanvasNotify(one, kNotifyMoveEnded);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<int, CanvasNotifyList>{kNotifyResizeEnded, one}));
    EXPECT_EQ(seen[1], (std::pair<int, CanvasNotifyList>{kNotifyMoveEnded, one}));
}

}  // namespace
