#include <gtest/gtest.h>

#include "canvas_fixture.h"

// After every operator action the canvas must show what its page can send: the page's window
// moved as the tile was moved, or the tiles as they were when the action is broken off.

namespace {

// Two device pixels per canvas pixel: each unit the tile travels moves the window by two.
constexpr double kScale = 2.0;

class OperatorEdit : public CanvasFixture {
protected:
    OperatorEdit() {
        Create(300, 200);
        first = AddTile(20, 20, 80, 60, 1);
        second = AddTile(120, 20, 180, 60, 2);
        for (CDiagramButton* tile : {first, second}) {
            tile->scaleX = tile->scaleY = kScale;
        }
    }

    // What a page does when it writes a window into a tile: exact device values, drawCount
    // back to 0, a rectangle scaled from them (here one device pixel off, as rounding leaves
    // it), and a repaint.
    void Place(CDiagramButton* tile, double l, double t, double r, double b) {
        tile->deviceX = static_cast<int>(l * kScale) + 1;
        tile->deviceY = static_cast<int>(t * kScale) + 1;
        tile->deviceWidth = static_cast<int>((r - l) * kScale) + 1;
        tile->deviceHeight = static_cast<int>((b - t) * kScale) + 1;
        tile->drawCount = 0;
        tile->SetRect(l, t, r, b);
        canvas.Redraw();
    }

    CDiagramButton* first = nullptr;
    CDiagramButton* second = nullptr;
};

TEST_F(OperatorEdit, NudgesRightAfterAPlacementReportTheTileAsItStands) {
    Place(first, 20, 20, 80, 60);
    first->Select(true);
    for (int step = 1; step <= 4; ++step) {
        Key(Qt::Key_Right);
        const std::vector<Notice> taken = TakeNotices();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].deviceX, std::vector<int>{41 + 2 * step}) << "nudge " << step;
        // The size and the unmoved start keep the page's exact values.
        EXPECT_EQ(taken[0].deviceWidth, std::vector<int>{121});
        EXPECT_EQ(taken[0].deviceY, std::vector<int>{41});
    }
}

TEST_F(OperatorEdit, QuickDragAfterAPlacementReportsTheTileAsItStands) {
    Place(first, 20, 20, 80, 60);
    Drag({50, 40}, {80, 60});
    std::vector<Notice> taken = TakeNotices();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].code, kNotifyMoveEnded);
    EXPECT_EQ(taken[1].deviceX, std::vector<int>{101});
    EXPECT_EQ(taken[1].deviceY, std::vector<int>{81});

    // A drag to the edge: the window goes as far as the tile.
    Place(first, 20, 20, 80, 60);
    Drag({50, 40}, {400, 40});
    EXPECT_EQ(RectOf(first).left, 240);
    EXPECT_EQ(first->deviceX, 481);
    taken = TakeNotices();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].deviceX, std::vector<int>{481});
}

TEST_F(OperatorEdit, ResizeAfterAPlacementReportsTheNewSize) {
    Place(first, 20, 20, 80, 60);
    Press({82, 40});  // right edge
    MoveTo({100, 40});
    Release({100, 40});
    const std::vector<Notice> taken = TakeNotices();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].code, kNotifyResizeEnded);
    EXPECT_EQ(taken[1].deviceWidth, std::vector<int>{161});
    EXPECT_EQ(taken[1].deviceX, std::vector<int>{41}) << "the left edge did not move";
}

// A tile parked just right of the paper, as the Multi-image page parks image 4.
TEST_F(OperatorEdit, AParkedTileIsNeitherSelectedNorMoved) {
    CDiagramButton* parked = AddTile(310, 0, 0, 0, 4);
    parked->SetSelectable(false);
    const DiagramRect parkedAt = RectOf(parked);
    // A band from the paper out past its right edge.
    Press({10, 100});
    MoveTo({330, -5});
    Release({330, -5});
    EXPECT_TRUE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    EXPECT_FALSE(parked->IsSelected());
    // Dragging the group neither pulls the parked tile in nor names it.
    Press({150, 40});
    MoveTo({100, 50});
    Release({100, 50});
    EXPECT_EQ(RectOf(parked), parkedAt);
    const std::vector<Notice> taken = TakeNotices();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].list, (CanvasNotifyList{first, second}));
    // Nor does the right button select it.
    Mouse(QEvent::MouseButtonPress, {310, 0}, Qt::RightButton);
    EXPECT_FALSE(parked->IsSelected());
}

TEST_F(OperatorEdit, ARightClickWipesOutABandForGood) {
    Press({150, 100});
    MoveTo({250, 190});
    ASSERT_NE(Shown(), canvas.RenderOffscreen()) << "the band is on view";
    Mouse(QEvent::MouseButtonPress, {250, 190}, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, {250, 190}, Qt::RightButton);
    EXPECT_EQ(canvas.GetInteractMode(), CDiagramEditor::kModeNone);
    canvas.Redraw();
    EXPECT_EQ(Shown(), canvas.RenderOffscreen());
    Release({250, 190});
    EXPECT_EQ(container.GetSelectCount(), 0);
}

// Esc and the right button break a move or a resize off: the tiles go back, values and all,
// and nothing is posted for them.
TEST_F(OperatorEdit, BreakingADragOffPutsTheTilesBack) {
    const struct {
        const char* name;
        QPoint grab;
        bool escape;
    } cases[] = {{"Esc during a move", {50, 40}, true},
                 {"right button during a move", {50, 40}, false},
                 {"Esc during a resize", {82, 40}, true},
                 {"right button during a resize", {82, 40}, false}};
    for (const auto& c : cases) {
        Place(first, 20, 20, 80, 60);
        Press(c.grab);
        MoveTo(c.grab + QPoint(30, 10));
        ASSERT_NE(RectOf(first), (DiagramRect{20, 20, 80, 60})) << c.name;
        if (c.escape) {
            Key(Qt::Key_Escape);
        } else {
            Mouse(QEvent::MouseButtonPress, c.grab + QPoint(30, 10), Qt::RightButton);
        }
        Release(c.grab + QPoint(30, 10));
        EXPECT_EQ(RectOf(first), (DiagramRect{20, 20, 80, 60})) << c.name;
        EXPECT_EQ(first->deviceX, 41) << c.name;
        EXPECT_EQ(first->deviceWidth, 121) << c.name;
        for (const Notice& notice : TakeNotices()) {
            EXPECT_EQ(notice.code, kNotifyClickSelect) << c.name;
        }
    }
}

TEST_F(OperatorEdit, ShiftArrowReportsTheNewSize) {
    Place(first, 20, 20, 80, 60);
    first->Select(true);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    const std::vector<Notice> taken = TakeNotices();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].code, kNotifyResizeEnded);
    EXPECT_EQ(taken[0].deviceWidth, std::vector<int>{123});
    EXPECT_EQ(taken[0].deviceX, std::vector<int>{41});
}

// Tiles placed unrounded lie on fractions of a pixel; moved, they may round to a pixel wider.
TEST_F(OperatorEdit, AMoveKeepsTheWindowSize) {
    for (CDiagramButton* tile : {first, second}) {
        const double left = tile == first ? 20.6 : 120.6;
        tile->SetRect(left, 20.0, left + 59.8, 60.0);
        tile->scaleX = 960 / 59.8;
        tile->deviceWidth = 960;
        tile->deviceHeight = 80;
        tile->drawCount = 0;
    }
    Click({50, 40}, Qt::ControlModifier);
    Click({150, 40}, Qt::ControlModifier);
    TakeNotices();
    Press({50, 40});
    MoveTo({60, 40});
    MoveTo({61, 41});
    Release({61, 41});
    ASSERT_EQ(first->DrawnRect(1.0).Width(), 60) << "the drawn width changed by rounding";
    const std::vector<Notice> taken = TakeNotices();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].code, kNotifyMoveEnded);
    EXPECT_EQ(taken[0].deviceWidth, (std::vector<int>{960, 960}));
    EXPECT_EQ(taken[0].deviceHeight, (std::vector<int>{80, 80}));
}

}  // namespace
