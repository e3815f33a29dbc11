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
    // The parked tile is out of the tree.
    ASSERT_EQ(iface->childCount(), 3);
    for (int i = 0; i < iface->childCount(); ++i) {
        EXPECT_NE(iface->child(i)->text(QAccessible::Name), QStringLiteral("IMG:[4]"));
    }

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

    canvas.setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(tile->state().selected);
    EXPECT_TRUE(tile->state().focused);
    EXPECT_EQ(iface->focusChild(), tile);

    // The extents follow the tile as it is nudged.
    const QRect before = tile->rect();
    Key(Qt::Key_Down);
    EXPECT_EQ(tile->rect(), before.translated(0, 1));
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

// While the canvas holds the focus a ring runs inside its edge and a dashed outline, white
// under black, stands outside the keyboard's tile, apart from the selection's red; with the
// focus gone the canvas paints as if it had never had it.
TEST_F(CanvasKeyboardAccess, TheFocusedCanvasAndItsTileCarryMarksThatGoWithTheFocus) {
    before.setFocus();
    first->Select(true);
    first->penColor = Rgb(255, 0, 0);
    const QImage unfocused = canvas.RenderOffscreen().copy();
    canvas.setFocus(Qt::TabFocusReason);
    ASSERT_EQ(canvas.GetFocusedObject(), first);
    const QImage focused = canvas.RenderOffscreen().copy();
    const DiagramRect drawn = canvas.VirtualToScreen(first->GetRect());
    // The dashed outline: two pixels clear of the tile's edge, all round.
    const QRect dashed =
        QRect(drawn.left, drawn.top, drawn.Width(), drawn.Height()).adjusted(-3, -3, 2, 2);
    int black = 0;
    int white = 0;
    for (int x = dashed.left(); x <= dashed.right(); ++x) {
        for (int y : {dashed.top(), dashed.bottom()}) {
            black += focused.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
            white += focused.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(black, dashed.width() / 2);
    EXPECT_GT(white, dashed.width() / 2);
    // The tile's own outline is still the selection's red.
    EXPECT_EQ(focused.pixel(drawn.left + 10, drawn.top), qRgb(255, 0, 0));
    // The canvas's ring, inside its edge.
    EXPECT_NE(focused.pixel(1, focused.height() / 2), unfocused.pixel(1, focused.height() / 2));
    EXPECT_NE(focused.pixel(focused.width() / 2, 0), unfocused.pixel(focused.width() / 2, 0));

    // Another tile selected with it shows no dashed outline: the two differ.
    Key(Qt::Key_Space, Qt::ControlModifier);
    Key(Qt::Key_Tab);
    ASSERT_EQ(canvas.GetFocusedObject(), second);
    const QImage moved = canvas.RenderOffscreen().copy();
    EXPECT_TRUE(first->IsSelected());
    EXPECT_EQ(moved.pixel(dashed.left() + 1, dashed.top()),
              unfocused.pixel(dashed.left() + 1, dashed.top()));

    after.setFocus();
    second->Select(false);
    EXPECT_EQ(canvas.RenderOffscreen(), unfocused);
}

// Ctrl+Space keeps the tile Tab is on; from then on Tab moves only the keyboard's tile and
// Ctrl+Space adds it (or takes it out again), as Ctrl+click does; the arrows move all
// selected tiles together.
TEST_F(CanvasKeyboardAccess, CtrlSpaceBuildsASelectionThatTheArrowsMoveTogether) {
    canvas.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(first->IsSelected());
    Key(Qt::Key_Space, Qt::ControlModifier);
    Key(Qt::Key_Tab);
    EXPECT_EQ(canvas.GetFocusedObject(), second);
    EXPECT_TRUE(first->IsSelected());
    EXPECT_FALSE(second->IsSelected());
    Key(Qt::Key_Tab);
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(third->IsSelected());
    EXPECT_EQ(container.GetSelectCount(), 2);
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(third->IsSelected());
    Key(Qt::Key_Space, Qt::ControlModifier);
    TakeNotices();
    Key(Qt::Key_Down);
    EXPECT_EQ(RectOf(first).top, 21);
    EXPECT_EQ(RectOf(third).top, 101);
    EXPECT_EQ(RectOf(second).top, 20);
    const std::vector<Notice> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].code, kNotifyKeyDown);
    EXPECT_EQ(notices[0].list, (CanvasNotifyList{first, third}));
}

// Ctrl + arrow moves ten steps and Ctrl+Shift + arrow resizes by ten, each one change.
TEST_F(CanvasKeyboardAccess, CtrlArrowTakesTenStepsAsOneChange) {
    canvas.setFocus(Qt::TabFocusReason);
    TakeNotices();
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        DiagramRect after;
        int code;
    } cases[] = {
        {Qt::Key_Right, Qt::ControlModifier, {30, 20, 110, 80}, kNotifyKeyRight},
        {Qt::Key_Down, Qt::ControlModifier, {30, 30, 110, 90}, kNotifyKeyDown},
        {Qt::Key_Right,
         Qt::ControlModifier | Qt::ShiftModifier,
         {30, 30, 120, 90},
         kNotifyResizeEnded},
        {Qt::Key_Up,
         Qt::ControlModifier | Qt::ShiftModifier,
         {30, 30, 120, 80},
         kNotifyResizeEnded},
    };
    for (const auto& c : cases) {
        Key(c.key, c.modifiers);
        EXPECT_EQ(RectOf(first), c.after) << c.key;
        const std::vector<Notice> notices = TakeNotices();
        ASSERT_EQ(notices.size(), 1u) << c.key;
        EXPECT_EQ(notices[0].code, c.code);
    }
}

// What assistive technology can do with the tiles: focus one without touching the selection,
// select one alone, add and remove one, select all and none, move a tile by a step and make
// it larger and smaller, each sent to the page as the keys send it.
TEST_F(CanvasKeyboardAccess, TilesAndCanvasCarryTheActionsOfTheKeys) {
    QAccessibleActionInterface* canvasActions = Canvas()->actionInterface();
    ASSERT_NE(canvasActions, nullptr);
    canvasActions->doAction(QStringLiteral("select all"));
    EXPECT_EQ(container.GetSelectCount(), 3) << "the parked tile stays out";
    EXPECT_FALSE(parked->IsSelected());
    EXPECT_TRUE(TileOf(second)->state().selected);
    canvasActions->doAction(QStringLiteral("clear selection"));
    EXPECT_EQ(container.GetSelectCount(), 0);

    QAccessibleActionInterface* actions = TileOf(second)->actionInterface();
    ASSERT_NE(actions, nullptr);
    for (const QString& name :
         {QStringLiteral("select"), QAccessibleActionInterface::toggleAction(),
          QStringLiteral("move left"), QStringLiteral("move right"), QStringLiteral("move up"),
          QStringLiteral("move down"), QStringLiteral("grow"), QStringLiteral("shrink"),
          QAccessibleActionInterface::setFocusAction()}) {
        EXPECT_TRUE(actions->actionNames().contains(name)) << name.toStdString();
    }
    first->Select(true);
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(canvas.hasFocus());
    EXPECT_EQ(canvas.GetFocusedObject(), second);
    EXPECT_EQ(Canvas()->focusChild(), TileOf(second));
    EXPECT_TRUE(TileOf(second)->state().focused);
    EXPECT_TRUE(first->IsSelected());
    EXPECT_FALSE(second->IsSelected());
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(container.GetSelectCount(), 2);
    actions->doAction(QStringLiteral("select"));
    EXPECT_EQ(container.GetSelectCount(), 1);
    EXPECT_TRUE(second->IsSelected());
    TakeNotices();

    const struct {
        const char* action;
        DiagramRect after;
        int code;
    } cases[] = {{"move right", {121, 20, 181, 80}, kNotifyKeyRight},
                 {"move down", {121, 21, 181, 81}, kNotifyKeyDown},
                 {"grow", {121, 21, 182, 82}, kNotifyResizeEnded},
                 {"shrink", {121, 21, 181, 81}, kNotifyResizeEnded},
                 {"move left", {120, 21, 180, 81}, kNotifyKeyLeft},
                 {"move up", {120, 20, 180, 80}, kNotifyKeyUp}};
    for (const auto& c : cases) {
        actions->doAction(QString::fromLatin1(c.action));
        EXPECT_EQ(RectOf(second), c.after) << c.action;
        const std::vector<Notice> notices = TakeNotices();
        ASSERT_EQ(notices.size(), 1u) << c.action;
        EXPECT_EQ(notices[0].code, c.code) << c.action;
        EXPECT_EQ(notices[0].list, CanvasNotifyList{second}) << c.action;
    }
}

// A canvas its page disabled to show the windows reads as an enabled, read-only image whose
// tiles offer no actions; one inside a disabled page reads as unavailable.
TEST_F(CanvasKeyboardAccess, ADisplayOnlyCanvasIsAnEnabledReadOnlyImage) {
    canvas.setEnabled(false);
    EXPECT_EQ(Canvas()->role(), QAccessible::Graphic);
    EXPECT_FALSE(Canvas()->state().disabled);
    EXPECT_TRUE(Canvas()->state().readOnly);
    QAccessibleInterface* tile = TileOf(second);
    EXPECT_EQ(tile->text(QAccessible::Name), QStringLiteral("IMG:[2]"));
    EXPECT_FALSE(tile->state().selectable);
    EXPECT_FALSE(tile->state().focusable);
    EXPECT_FALSE(tile->state().disabled);
    EXPECT_TRUE(tile->state().readOnly);
    EXPECT_TRUE(tile->actionInterface()->actionNames().isEmpty());
    EXPECT_FALSE(Canvas()->actionInterface()->actionNames().contains(QStringLiteral("select all")));
    canvas.setEnabled(true);
    page.setEnabled(false);
    EXPECT_EQ(Canvas()->role(), QAccessible::Canvas);
    EXPECT_TRUE(Canvas()->state().disabled);
    page.setEnabled(true);
}

}  // namespace
