/*
 * Sends mouse, wheel, key and timer events to a canvas and checks what they do to the tiles, the
 * selection, the interaction mode, the scroll position and the notices for the page. A press
 * selects a tile and starts a move, a resize or a rubber band; moves update it; the release ends
 * it. Notices are posted and reach the page later, so the tests collect them with TakeNotices,
 * which also clears the way for the next step. One fixture has paper that fits the client, the
 * other has larger paper for scrolling.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>

#include "canvas_fixture.h"

namespace {

// The pen colour the canvas gives to the outline of a selected tile.
constexpr ColourRef kRed = Rgb(255, 0, 0);

// Two tiles of 60 by 40 stand side by side with 40 units between them, on paper that follows the
// 300 by 200 client. At zoom 1.0 mouse points and paper units are therefore the same numbers,
// except for the tests that change the zoom.
class CanvasInteraction : public CanvasFixture {
protected:
    CanvasInteraction() {
        Create(300, 200);
        first = AddTile(20, 20, 80, 60, 1);
        second = AddTile(120, 20, 180, 60, 2);
    }

    CDiagramButton* first = nullptr;
    CDiagramButton* second = nullptr;
};

TEST_F(CanvasInteraction, ClickSelectsAloneAndPostsCodeZeroThenEight) {
    second->Select(true);
    // Makes the second tile look selected, so that the press can be seen to reset its outline as
    // well as its selection.
    second->penColor = kRed;
    Press({50, 40});
    EXPECT_TRUE(notices.empty()) << "the notification is posted, not sent";
    EXPECT_TRUE(first->IsSelected());
    EXPECT_FALSE(second->IsSelected());
    EXPECT_EQ(first->penColor, kRed);
    EXPECT_EQ(second->penColor, 0u);
    EXPECT_EQ(canvas.GetInteractMode(), CDiagramEditor::kModeMoving);
    // A widget can have the focus only in the active window, and not every platform activates the
    // test page. The check therefore passes when the page is inactive.
    EXPECT_TRUE(canvas.hasFocus() || !page.isActiveWindow());
    std::vector<Notice> taken = TakeNotices();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].code, kNotifyClickSelect);
    EXPECT_EQ(taken[0].list, CanvasNotifyList{first});
    Release({50, 40});
    taken = TakeNotices();
    ASSERT_EQ(taken.size(), 1u);
    // The release reports a finished move even though the mouse stayed where it was, and the
    // container counts as modified too.
    EXPECT_EQ(taken[0].code, kNotifyMoveEnded);
    EXPECT_EQ(taken[0].list, CanvasNotifyList{first});
    EXPECT_EQ(RectOf(first), (DiagramRect{20, 20, 80, 60}));
    EXPECT_EQ(canvas.GetInteractMode(), CDiagramEditor::kModeNone);
    EXPECT_TRUE(container.modified);
}

// Each notice records the device values at the time the page receives it. The tile moves 30 units,
// so its position is recalculated from 20 to 50, while the width of 64 stays as the page set it
// and is not replaced by the tile's 60.
TEST_F(CanvasInteraction, PageReadsDeviceValuesAlreadyRefreshed) {
    first->deviceWidth = 64;  // the page's value; the move keeps the width
    Drag({50, 40}, {80, 40});
    const std::vector<Notice> taken = TakeNotices();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].code, kNotifyMoveEnded);
    EXPECT_EQ(RectOf(first).left, 50);
    EXPECT_EQ(taken[1].deviceX, std::vector<int>{50});
    EXPECT_EQ(taken[1].deviceWidth, std::vector<int>{64});
}

// The grabbed point is 30 units right and 20 below the tile's corner. At (350, 45) the corner
// would be at (320, 25), but a tile of 60 units can start no further right than 240. The second
// drag is held at 0 in the same way, and the size never changes.
TEST_F(CanvasInteraction, DragPastThePaperEdgeStopsAtIt) {
    Press({50, 40});
    MoveTo({400, 40});  // beyond the client too
    MoveTo({350, 45});
    Release({350, 45});
    EXPECT_EQ(RectOf(first), (DiagramRect{240, 25, 300, 65}));
    Drag({270, 45}, {-100, -100});
    EXPECT_EQ(RectOf(first), (DiagramRect{0, 0, 60, 40}));
}

TEST_F(CanvasInteraction, GroupDragMovesTogetherAndStopsAsAWhole) {
    Click({50, 40}, Qt::ControlModifier);
    Click({150, 40}, Qt::ControlModifier);
    ASSERT_EQ(container.GetSelectCount(), 2);
    TakeNotices();
    // A plain press on a tile that is part of a larger selection keeps the whole selection. It
    // also posts no click notice, so only the end of the move is reported below.
    Press({150, 40});  // on the second of the two
    EXPECT_EQ(canvas.GetInteractMode(), CDiagramEditor::kModeMoving);
    EXPECT_EQ(second->penColor, kRed);
    MoveTo({160, 45});
    EXPECT_EQ(RectOf(first), (DiagramRect{30, 25, 90, 65}));
    EXPECT_EQ(RectOf(second), (DiagramRect{130, 25, 190, 65}));
    // The mouse is 250 units from where it was pressed, but the second tile has room for only 120,
    // from 120 to 240. Both tiles move by that amount, so the first ends at 20 + 120 = 140.
    MoveTo({400, 45});
    Release({400, 45});
    // The right tile meets the edge; the left keeps its distance.
    EXPECT_EQ(RectOf(second), (DiagramRect{240, 25, 300, 65}));
    EXPECT_EQ(RectOf(first), (DiagramRect{140, 25, 200, 65}));
    const std::vector<Notice> taken = TakeNotices();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].code, kNotifyMoveEnded);
    EXPECT_EQ(taken[0].list, (CanvasNotifyList{first, second}));
}

// With Ctrl held a press changes just the selection of the tile under it. The mode stays at none,
// so moving the mouse before the release drags nothing, and the page hears nothing about it.
TEST_F(CanvasInteraction, CtrlClickTogglesWithoutDragOrNotice) {
    Press({50, 40}, Qt::ControlModifier);
    EXPECT_TRUE(first->IsSelected());
    EXPECT_EQ(first->penColor, kRed);
    EXPECT_EQ(canvas.GetInteractMode(), CDiagramEditor::kModeNone);
    MoveTo({90, 40});
    Release({90, 40});
    EXPECT_EQ(RectOf(first), (DiagramRect{20, 20, 80, 60}));
    Click({150, 40}, Qt::ControlModifier);
    EXPECT_TRUE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    Click({50, 40}, Qt::ControlModifier);
    EXPECT_FALSE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    EXPECT_TRUE(TakeNotices().empty());
}

// The handles overlap the tile's edge, so the grab point is usually a few units off the edge
// itself. Grabbing at x 17 and moving by 7 puts the left edge at 24, which is 4 units from where
// it was and not 7.
TEST_F(CanvasInteraction, ResizeByEachHandle) {
    // Grab each handle of the first tile (20, 20, 80, 60) and pull it by (+7, +5): the moved
    // edges jump to the mouse point.
    const struct {
        QPoint grab;
        int code;
        DiagramRect expected;
    } cases[] = {
        {{17, 17}, 2, {24, 22, 80, 60}}, {{50, 18}, 3, {20, 23, 80, 60}},
        {{82, 17}, 4, {20, 22, 89, 60}}, {{17, 62}, 5, {24, 20, 80, 67}},
        {{50, 61}, 6, {20, 20, 80, 66}}, {{82, 62}, 7, {20, 20, 89, 67}},
        {{17, 40}, 8, {24, 20, 80, 60}}, {{82, 40}, 9, {20, 20, 89, 60}},
        {{20, 20}, 8, {27, 20, 80, 60}},  // the left-edge handle wins at the corner itself
    };
    for (const auto& c : cases) {
        // Each pass starts from the same rectangle, as the pass before has changed it.
        first->SetRect(20, 20, 80, 60);
        Press(c.grab);
        EXPECT_EQ(canvas.GetInteractMode(), CDiagramEditor::kModeResizing) << c.code;
        EXPECT_EQ(canvas.GetSubModeForTest(), c.code);
        MoveTo(c.grab + QPoint(7, 5));
        Release(c.grab + QPoint(7, 5));
        EXPECT_EQ(RectOf(first), c.expected) << c.code;
        const std::vector<Notice> taken = TakeNotices();
        // The press posts a notice as well as the release, and does so again in later passes, when
        // the tile is already selected.
        ASSERT_EQ(taken.size(), 2u) << c.code;
        EXPECT_EQ(taken[1].code, kNotifyResizeEnded);
        EXPECT_EQ(taken[1].list, CanvasNotifyList{first});
    }
}

// The left edge stops one unit short of the right edge, at 79, and the tile does not flip over
// when the mouse goes on to 200. In the other direction the paper's edge at 300 sets the limit.
TEST_F(CanvasInteraction, ResizeHoldsTheMinimumAndThePaper) {
    Press({17, 40});  // left edge
    MoveTo({200, 40});
    EXPECT_EQ(RectOf(first), (DiagramRect{79, 20, 80, 60}));
    Release({200, 40});
    // The right edge does not belong to the body, so x 180 hits no more than the handle around it.
    Press({180, 30});  // right edge of the second tile, outside its body
    EXPECT_EQ(canvas.GetSubModeForTest(), 9);
    MoveTo({350, 30});
    Release({350, 30});
    EXPECT_EQ(RectOf(second), (DiagramRect{120, 20, 300, 60}));
}

// Handles show a resize cursor only on a selected tile. Over the body the arrow stays, although
// the entity itself has a move cursor for code 1. The last press shows that the handle also works
// from outside the tile.
TEST_F(CanvasInteraction, HandleOutsideTheTileShowsItsCursor) {
    first->Select(true);
    MoveTo({17, 40});
    EXPECT_EQ(canvas.viewport()->cursor().shape(), Qt::SizeHorCursor);
    MoveTo({50, 40});
    EXPECT_EQ(canvas.viewport()->cursor().shape(), Qt::ArrowCursor);
    MoveTo({50, 18});
    EXPECT_EQ(canvas.viewport()->cursor().shape(), Qt::SizeVerCursor);
    MoveTo({150, 18});  // the second tile is not selected
    EXPECT_EQ(canvas.viewport()->cursor().shape(), Qt::ArrowCursor);
    Press({17, 40});
    EXPECT_EQ(canvas.GetSubModeForTest(), 8);
}

// At zoom 1.0 each key moves the tile by one unit and posts one notice with a code of its own.
// Position and size are compared before and after each key, because the tile is not put back
// between the cases.
TEST_F(CanvasInteraction, ArrowKeysMoveAndPostTheirCodes) {
    const struct {
        int key, code, dx, dy;
    } cases[] = {{Qt::Key_Down, kNotifyKeyDown, 0, 1},
                 {Qt::Key_Up, kNotifyKeyUp, 0, -1},
                 {Qt::Key_Left, kNotifyKeyLeft, -1, 0},
                 {Qt::Key_Right, kNotifyKeyRight, 1, 0}};
    first->Select(true);
    for (const auto& c : cases) {
        const DiagramRect before = RectOf(first);
        Key(c.key);
        const DiagramRect after = RectOf(first);
        EXPECT_EQ(after.left - before.left, c.dx) << c.key;
        EXPECT_EQ(after.top - before.top, c.dy) << c.key;
        EXPECT_EQ(after.Width(), before.Width());
        const std::vector<Notice> taken = TakeNotices();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].code, c.code);
        EXPECT_EQ(taken[0].list, CanvasNotifyList{first});
    }
}

// Two keys in a row must give two notices, not one merged from both, and the list must leave out
// the tile that is not selected.
TEST_F(CanvasInteraction, RightTwicePostsTwoNoticesOfTheMovedTilesOnly) {
    second->Select(true);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    const std::vector<Notice> taken = TakeNotices();
    ASSERT_EQ(taken.size(), 2u);
    for (const Notice& notice : taken) {
        EXPECT_EQ(notice.code, kNotifyKeyRight);
        EXPECT_EQ(notice.list, CanvasNotifyList{second});
    }
    // The tile itself goes from 120 to 122, one unit for each key, while its device position takes
    // two steps of two and arrives at 124.
    EXPECT_EQ(RectOf(second).left, 122);
    // Device values stay even: one unit at one device pixel per unit is a step of two.
    EXPECT_EQ(taken[1].deviceX, std::vector<int>{124});
    EXPECT_EQ(RectOf(first).left, 20);
}

// Shift turns an arrow key into a resize: Right moves the right edge and Down the bottom edge by
// one unit, and both report the same code as a resize with the mouse. With two tiles selected the
// key does nothing at all; it does not fall back to moving them.
TEST_F(CanvasInteraction, ShiftArrowWidensOneTileAndPostsCodeNine) {
    first->Select(true);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(RectOf(first), (DiagramRect{20, 20, 81, 60}));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(RectOf(first), (DiagramRect{20, 20, 81, 61}));
    const std::vector<Notice> taken = TakeNotices();
    ASSERT_EQ(taken.size(), 2u);
    for (const Notice& notice : taken) {
        EXPECT_EQ(notice.code, kNotifyResizeEnded);
        EXPECT_EQ(notice.list, CanvasNotifyList{first});
    }
    EXPECT_TRUE(container.modified);
    // As with the mouse, a resize is of one tile.
    second->Select(true);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(RectOf(first), (DiagramRect{20, 20, 81, 61}));
    EXPECT_EQ(RectOf(second), (DiagramRect{120, 20, 180, 60}));
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(CanvasInteraction, ArrowStepFollowsTheZoomAndStopsAtTheEdge) {
    // Fixes the paper at the size of the client, so its right edge stays at 300 while the zoom
    // changes.
    container.paperWidth = 300;
    container.paperHeight = 200;
    canvas.SetZoom(0.5);
    first->Select(true);
    Key(Qt::Key_Right);
    // One screen pixel at zoom 0.5 is 1 / 0.5 = 2 paper units, so the tile goes from 20 to 22. At
    // zoom 2.0 the step would be 0.5, too small for whole units.
    EXPECT_EQ(RectOf(first).left, 22);
    canvas.SetZoom(2.0);
    Key(Qt::Key_Right);  // half a unit is rounded up to one
    EXPECT_EQ(RectOf(first).left, 23);
    first->SetRect(240, 20, 300, 60);
    Key(Qt::Key_Right);
    EXPECT_EQ(RectOf(first), (DiagramRect{240, 20, 300, 60}));
    // The key pressed at the paper's edge moves nothing but still posts its notice, which makes
    // three.
    EXPECT_EQ(TakeNotices().size(), 3u);
}

TEST_F(CanvasInteraction, KeyInterfaceBitsGateTheKeys) {
    first->Select(true);
    // In -1 all bits are set, so this leaves every key group on except the arrows and the zoom
    // keys. Page Up belongs to another group and still restacks the tile below.
    canvas.SetKeyInterface(-1 & ~CDiagramEditor::kKeyArrows & ~CDiagramEditor::kKeyZoom);
    Key(Qt::Key_Right);
    EXPECT_EQ(RectOf(first).left, 20);
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(canvas.GetZoom(), 1.0);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(container.GetAt(1), first);
    EXPECT_TRUE(TakeNotices().empty());
    // The main keyboard's plus is no zoom key.
    canvas.SetKeyInterface(-1);
    Key(Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(canvas.GetZoom(), 1.0);
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(canvas.GetZoom(), 1.01);
}

// Page Up and Page Down move a tile one place, and with Ctrl they move it to the end of the stack.
// After the second tile is unselected, the first goes from index 0 to 1, then 2, then back to 0,
// where a further Page Down has no effect. While two tiles are selected the keys do nothing.
TEST_F(CanvasInteraction, PageKeysRestackASingleSelection) {
    CDiagramButton* third = AddTile(200, 20, 260, 60, 3);
    first->Select(true);
    second->Select(true);
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(container.GetAt(0), first);
    EXPECT_EQ(container.GetAt(1), second);
    EXPECT_EQ(container.GetAt(2), third);
    second->Select(false);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(container.GetAt(1), first);
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(container.GetAt(2), first);
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(container.GetAt(0), first);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(container.GetAt(0), first);
}

TEST_F(CanvasInteraction, EscPutsTheDraggedTileBack) {
    Press({50, 40});
    MoveTo({60, 40});
    // Pressed while the mouse button is still down. The drag is over at once, so the later move
    // and release must neither shift the tile nor post the end of a move.
    Key(Qt::Key_Escape);
    EXPECT_EQ(canvas.GetInteractMode(), CDiagramEditor::kModeNone);
    EXPECT_EQ(RectOf(first).left, 20);
    MoveTo({100, 40});
    Release({100, 40});
    EXPECT_EQ(RectOf(first).left, 20);
    const std::vector<Notice> taken = TakeNotices();
    ASSERT_EQ(taken.size(), 1u);  // only the click's code 0
    EXPECT_EQ(taken[0].code, kNotifyClickSelect);
}

TEST_F(CanvasInteraction, RubberBandTouchingAnEdgeSelectsNothing) {
    // From empty paper, ending exactly on the first tile's right edge.
    Press({90, 100});
    EXPECT_EQ(canvas.GetInteractMode(), CDiagramEditor::kModeSelect);
    // The band spans x 80 to 90 and the tile ends at 80, so they share an edge and no area. One
    // unit further, at 79, they overlap and the tile is selected.
    MoveTo({80, 50});
    Release({80, 50});
    EXPECT_FALSE(first->IsSelected());
    Press({90, 100});
    // Counts the tile's paints before the band moves, to show that dragging a band does not draw
    // the tiles again.
    const int drawsBefore = first->drawCount;
    MoveTo({79, 50});
    // The band is drawn over the last full paint, inverting what lies under it.
    EXPECT_EQ(first->drawCount, drawsBefore);
    const QImage shown = Shown();
    int inverted = 0;
    for (int y = 50; y < 100; ++y) {
        // PixelAt gives the picture without the band and Shown the window with it, so an inverted
        // pixel is the bitwise complement of the other. The outline is dotted, so just some of the
        // 50 rows match.
        inverted += (shown.pixel(79, y) & 0xFFFFFF) == (~PixelAt(79, y) & 0xFFFFFF) ? 1 : 0;
    }
    EXPECT_GT(inverted, 10);  // a dotted outline along the band's left edge
    // A point inside the band is unchanged, which shows that only the outline is inverted.
    EXPECT_EQ(shown.pixel(84, 75) & 0xFFFFFF, PixelAt(84, 75));
    Release({79, 50});
    EXPECT_TRUE(first->IsSelected());
    EXPECT_FALSE(second->IsSelected());
    Press({10, 100});
    MoveTo({290, 10});
    Release({290, 10});
    EXPECT_EQ(container.GetSelectCount(), 2);
    EXPECT_TRUE(TakeNotices().empty());
}

// A click on empty paper clears the selection without a notice. The click at y 62 is outside the
// tile, whose bottom is at 60, but within its handle. It selects the tile and ends as a resize, so
// two notices arrive.
TEST_F(CanvasInteraction, ClickOnEmptyPaperUnselectsAndAHandleOutsideSelects) {
    first->Select(true);
    Click({100, 120});
    EXPECT_EQ(container.GetSelectCount(), 0);
    Click({50, 62});  // below the first tile, in its bottom-edge handle
    EXPECT_TRUE(first->IsSelected());
    const std::vector<Notice> taken = TakeNotices();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].code, kNotifyClickSelect);
    EXPECT_EQ(taken[1].code, kNotifyResizeEnded);
}

TEST_F(CanvasInteraction, RightButtonSelectsTheTileUnderIt) {
    first->Select(true);
    Mouse(QEvent::MouseButtonPress, {150, 40}, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, {150, 40}, Qt::RightButton);
    EXPECT_FALSE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    // Draws once with the new selection before the pen colours are read.
    canvas.Redraw();
    EXPECT_EQ(first->penColor, 0u);
    EXPECT_EQ(second->penColor, kRed) << "the outline shows the selection";
    EXPECT_EQ(canvas.GetInteractMode(), CDiagramEditor::kModeNone);
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(CanvasInteraction, DoubleClickNamesTheSelectedTile) {
    Click({50, 40});
    TakeNotices();
    // The first click selected the tile, and its notices were taken away above, so the first
    // notice left is the one for the double click.
    Mouse(QEvent::MouseButtonDblClick, {50, 40}, Qt::LeftButton);
    Release({50, 40});
    const std::vector<Notice> taken = TakeNotices();
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken[0].code, kNotifyDoubleClick);
    EXPECT_EQ(taken[0].list, CanvasNotifyList{first});
}

// Tab steps through the tiles and then leaves (see the keyboard selection tests); Enter
// stays with the canvas, and Esc with nothing to put back closes the dialog as elsewhere.
TEST(CanvasKeys, CanvasTakesEnterAndPassesAnIdleEscapeToTheDialog) {
    // The line edit, the container and the canvas are declared after the dialog and so are
    // destroyed before it. A dialog destroyed first would delete its child widgets, which live on
    // the stack here. The canvas also goes before the container it uses.
    QDialog dialog;
    // Gives the dialog a second widget that can take the focus, so the focus checks below mean
    // something.
    QLineEdit other(&dialog);
    other.setGeometry(0, 250, 100, 20);
    CDiagramEntityContainer container;
    CDEditor canvas;
    canvas.Create(QRect(0, 0, 200, 200), &dialog, &container);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    canvas.setFocus();
    ASSERT_TRUE(canvas.hasFocus());
    // A dialog reacts to Enter that its child widgets pass on. The canvas keeps both Enter keys to
    // itself, so the dialog stays open and the focus does not move.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &event);
        EXPECT_TRUE(dialog.isVisible()) << key;
        EXPECT_TRUE(canvas.hasFocus()) << key;
    }
    // QDialog::Accepted is 1, so 0 shows that Enter did not accept the dialog.
    EXPECT_EQ(dialog.result(), 0);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The paper is three times the client in both directions, so both scroll bars are present from the
// start. The size is set before Create, which lays out the canvas with it.
class CanvasScrolling : public CanvasFixture {
protected:
    CanvasScrolling() {
        container.paperWidth = 900;
        container.paperHeight = 600;
        Create(300, 200);
        tile = AddTile(20, 20, 80, 60);
    }

    CDiagramButton* tile = nullptr;
};

TEST_F(CanvasScrolling, DragBeyondTheClientScrollsByTen) {
    Press({50, 40});
    MoveTo({320, 40});
    EXPECT_EQ(canvas.GetHScroll(), 10);
    // The same point again: each mouse move outside the client scrolls by another ten, even when
    // the mouse has not gone further.
    MoveTo({320, 40});
    EXPECT_EQ(canvas.GetHScroll(), 20);
    MoveTo({100, 250});
    EXPECT_EQ(canvas.GetVScroll(), 10);
    Release({100, 250});
    EXPECT_EQ(canvas.GetInteractMode(), CDiagramEditor::kModeNone);
}

// One notch is an angle of 120. Half a notch is saved up and scrolls nothing until a second half
// completes it, so the position goes 50, 51, 51, 50.
TEST_F(CanvasScrolling, WheelScrollsOneLinePerNotch) {
    canvas.SetVScroll(50);
    QWheelEvent down(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas.viewport(), &down);
    EXPECT_EQ(canvas.GetVScroll(), 51);
    QWheelEvent half(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 60), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas.viewport(), &half);
    EXPECT_EQ(canvas.GetVScroll(), 51);
    QApplication::sendEvent(canvas.viewport(), &half);
    EXPECT_EQ(canvas.GetVScroll(), 50);
}

TEST_F(CanvasScrolling, MiddleButtonAutoScroll) {
    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton);
    Mouse(QEvent::MouseButtonRelease, {100, 100}, Qt::MiddleButton);
    ASSERT_TRUE(canvas.IsPanningForTest());
    EXPECT_EQ(canvas.GetPanAnchorForTest(), QPoint(100, 100));
    // The marker: a white disc with a light-grey centre at the anchor.
    EXPECT_EQ(PixelAt(100, 100), qRgb(192, 192, 192) & 0xFFFFFF);
    EXPECT_EQ(PixelAt(110, 100), qRgb(255, 255, 255) & 0xFFFFFF);

    // The scrolling speed comes from the real cursor position, so the cursor is moved on the
    // screen and not by a mouse event. The timer event is sent by hand with the canvas's own timer
    // id, so the test need not wait for the timer.
    QCursor::setPos(canvas.viewport()->mapToGlobal(QPoint(164, 68)));
    QTimerEvent tick(canvas.GetPanTimerIdForTest());
    QApplication::sendEvent(&canvas, &tick);
    EXPECT_EQ(canvas.GetHScroll(), 4);  // (164 - 100) / 16
    EXPECT_EQ(canvas.GetVScroll(), 0);  // (68 - 100) / 16 = -2, held at 0
    // A second tick from the same cursor position adds the same four pixels again: the distance
    // from the anchor sets the speed, not the position.
    QApplication::sendEvent(&canvas, &tick);
    EXPECT_EQ(canvas.GetHScroll(), 8);
    EXPECT_TRUE(canvas.IsPanningForTest());

    const struct {
        QPoint at;
        Qt::CursorShape shape;
    } cursors[] = {{{130, 130}, Qt::SizeFDiagCursor}, {{130, 70}, Qt::SizeBDiagCursor},
                   {{130, 100}, Qt::SizeHorCursor},   {{70, 130}, Qt::SizeBDiagCursor},
                   {{70, 70}, Qt::SizeFDiagCursor},   {{70, 100}, Qt::SizeHorCursor},
                   {{110, 180}, Qt::SizeVerCursor},   {{116, 20}, Qt::SizeVerCursor}};
    // The cursor shows the direction from the anchor at (100, 100). An offset of 30 on both axes
    // is diagonal. At (116, 20) the 16 pixels to the side still count as straight, so the vertical
    // cursor appears.
    for (const auto& c : cursors) {
        MoveTo(c.at);
        EXPECT_EQ(canvas.viewport()->cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
    }

    // A second middle press ends the scrolling, and the timer id goes back to 0 so that no more
    // ticks arrive.
    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton);
    EXPECT_FALSE(canvas.IsPanningForTest());
    EXPECT_EQ(canvas.GetPanTimerIdForTest(), 0);
}

// A key ends the scrolling even if it is only Shift, and so does a press of the left or the right
// button. The scrolling is started again before each of them.
TEST_F(CanvasScrolling, AutoScrollStopsOnKeysAndClicks) {
    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton);
    ASSERT_TRUE(canvas.IsPanningForTest());
    Key(Qt::Key_Shift);
    EXPECT_FALSE(canvas.IsPanningForTest());
    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton);
    ASSERT_TRUE(canvas.IsPanningForTest());
    Click({250, 150});
    EXPECT_FALSE(canvas.IsPanningForTest());
    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton);
    Mouse(QEvent::MouseButtonPress, {250, 150}, Qt::RightButton);
    EXPECT_FALSE(canvas.IsPanningForTest());
}

// The paper fits the client here, so there is nothing to scroll and the middle button starts
// nothing.
TEST_F(CanvasInteraction, NoAutoScrollWithoutScrollBars) {
    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton);
    EXPECT_FALSE(canvas.IsPanningForTest());
}

// Scrolled by (300, 200), the tile at (320, 220) appears at (20, 20). The press at (50, 40) means
// paper point (350, 240), which is inside it, and the drag by (10, 5) moves it to (330, 225).
TEST_F(CanvasScrolling, ScrolledCanvasHitsTilesWhereTheyAreShown) {
    tile->SetRect(320, 220, 380, 260);
    canvas.SetHScroll(300);
    canvas.SetVScroll(200);
    Press({50, 40});
    EXPECT_TRUE(tile->IsSelected());
    MoveTo({60, 45});
    Release({60, 45});
    EXPECT_EQ(RectOf(tile), (DiagramRect{330, 225, 390, 265}));
}

// The mouse goes from paper (30, 30) to (50, 40), since screen distances are halved at zoom 2.0.
// The tile moves by 20 and 10 units, from (20, 20) to (40, 30).
TEST_F(CanvasScrolling, ZoomedDragKeepsTheGrabbedPoint) {
    canvas.SetZoom(2.0);
    Press({60, 60});  // paper (30, 30), 20 units inside the tile's corner on screen
    MoveTo({100, 80});
    Release({100, 80});
    EXPECT_EQ(RectOf(tile), (DiagramRect{40, 30, 100, 70}));
}

}  // namespace
