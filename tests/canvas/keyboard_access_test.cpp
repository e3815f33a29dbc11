#include <QAccessible>
#include <QLineEdit>

#include "canvas_fixture.h"

namespace {

// A canvas between two fields with three tiles on the paper, listed out of channel order, and
// a fourth parked beyond the paper's right edge.
class CanvasKeyboardAccess : public CanvasFixture {
protected:
    CanvasKeyboardAccess() {
        before.setParent(&page);
        before.setGeometry(10, 250, 100, 20);
        Create(300, 200);
        after.setParent(&page);
        after.setGeometry(120, 250, 100, 20);
        second = AddTile(120, 20, 180, 80, 2);
        first = AddTile(20, 20, 100, 80, 1);
        third = AddTile(20, 100, 100, 160, 3);
        parked = AddTile(310, 20, 370, 80, 4);
        before.show();
        after.show();
        QApplication::setActiveWindow(&page);
        canvas.setAccessibleName(QStringLiteral("Out"));
    }

    QAccessibleInterface* Canvas() { return QAccessible::queryAccessibleInterface(&canvas); }
    QAccessibleInterface* TileOf(const CDiagramEntity* tile) {
        QAccessibleInterface* iface = Canvas();
        for (int i = 0; i < iface->childCount(); ++i) {
            if (container.GetAt(i) == tile) {
                return iface->child(i);
            }
        }
        return nullptr;
    }
    QRect OnScreen(const CDiagramEntity* tile) {
        const DiagramRect r = canvas.VirtualToScreen(tile->GetRect());
        return {canvas.viewport()->mapToGlobal(QPoint(r.left, r.top)),
                QSize(r.Width(), r.Height())};
    }

    QLineEdit before;
    QLineEdit after;
    CDiagramButton* first = nullptr;
    CDiagramButton* second = nullptr;
    CDiagramButton* third = nullptr;
    CDiagramButton* parked = nullptr;
};

TEST_F(CanvasKeyboardAccess, TabStepsThroughTheTilesByChannelAndLeavesAfterTheLast) {
    // Entering by Tab selects the first tile as a click would.
    before.setFocus();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(&before, &tab);
    ASSERT_TRUE(canvas.hasFocus());
    std::vector<CDiagramEntity*> selected{canvas.GetSelectedObject()};
    Key(Qt::Key_Tab);
    selected.push_back(canvas.GetSelectedObject());
    Key(Qt::Key_Tab);
    selected.push_back(canvas.GetSelectedObject());
    EXPECT_EQ(selected, (std::vector<CDiagramEntity*>{first, second, third}));
    EXPECT_EQ(container.GetSelectCount(), 1);
    EXPECT_EQ(third->penColor, Rgb(255, 0, 0));
    EXPECT_EQ(first->penColor, Rgb(0, 0, 0));
    const std::vector<Notice> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 3u);
    for (size_t i = 0; i < notices.size(); ++i) {
        EXPECT_EQ(notices[i].code, kNotifyClickSelect);
        EXPECT_EQ(notices[i].list, CanvasNotifyList{selected[i]});
    }

    // The parked tile is out of reach: the next Tab leaves the canvas.
    Key(Qt::Key_Tab);
    EXPECT_TRUE(after.hasFocus());
    EXPECT_EQ(canvas.GetSelectedObject(), third);
}

TEST_F(CanvasKeyboardAccess, ShiftTabEntersAtTheLastTileAndLeavesBeforeTheFirst) {
    canvas.setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(canvas.GetSelectedObject(), third);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(canvas.GetSelectedObject(), first);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before.hasFocus());
}

TEST_F(CanvasKeyboardAccess, CtrlTabLeavesAtOnceAndAMouseFocusSelectsNothing) {
    canvas.setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(container.GetSelectCount(), 0);
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(after.hasFocus());
}

TEST_F(CanvasKeyboardAccess, ArrowsNudgeTheTileTabSelected) {
    canvas.setFocus(Qt::TabFocusReason);
    TakeNotices();
    Key(Qt::Key_Right);
    EXPECT_EQ(RectOf(first).left, 21);
    const std::vector<Notice> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].code, kNotifyKeyRight);
    EXPECT_EQ(notices[0].list, CanvasNotifyList{first});
}

TEST_F(CanvasKeyboardAccess, CanvasAndTilesAreExposedWithNamesExtentsAndStates) {
    QAccessibleInterface* iface = Canvas();
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Canvas);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Out"));
    ASSERT_EQ(iface->childCount(), 4);

    first->deviceX = 32;
    first->deviceY = 8;
    first->deviceWidth = 1920;
    first->deviceHeight = 1080;
    QAccessibleInterface* tile = TileOf(first);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->parent(), iface);
    EXPECT_EQ(iface->indexOfChild(tile), 1);
    EXPECT_EQ(tile->text(QAccessible::Name), QStringLiteral("IMG:[1]"));
    EXPECT_EQ(tile->text(QAccessible::Description), QStringLiteral("W_H:[1920,1080] X_Y:[0,0]"));
    EXPECT_EQ(tile->rect(), OnScreen(first));
    EXPECT_EQ(iface->childAt(tile->rect().center().x(), tile->rect().center().y()), tile);
    EXPECT_TRUE(tile->state().selectable);
    EXPECT_FALSE(tile->state().selected);
    EXPECT_FALSE(tile->state().invisible);
    EXPECT_TRUE(TileOf(parked)->state().invisible);

    canvas.setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(tile->state().selected);
    EXPECT_TRUE(tile->state().focused);
    EXPECT_EQ(iface->focusChild(), tile);

    // The extents follow the tile as it is nudged.
    const QRect before = tile->rect();
    Key(Qt::Key_Down);
    EXPECT_EQ(tile->rect(), before.translated(0, 1));
}

TEST_F(CanvasKeyboardAccess, ADisabledCanvasShowsItsTilesWithoutSelection) {
    canvas.setEnabled(false);
    QAccessibleInterface* tile = TileOf(second);
    EXPECT_FALSE(tile->state().selectable);
    EXPECT_FALSE(tile->state().focusable);
    EXPECT_EQ(tile->text(QAccessible::Name), QStringLiteral("IMG:[2]"));
}

TEST_F(CanvasKeyboardAccess, ATileTheContainerDropsIsNoLongerValid) {
    QAccessibleInterface* tile = TileOf(first);
    ASSERT_TRUE(tile->isValid());
    container.RemoveAll();
    EXPECT_FALSE(tile->isValid());
    EXPECT_TRUE(tile->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(tile->rect().isNull());
    EXPECT_EQ(Canvas()->childCount(), 0);
}

}  // namespace
