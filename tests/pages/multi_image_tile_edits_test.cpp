// The Multi-image canvas as an operator edits it: what a zoom, a refresh or a group does to
// the windows that reach the processor.

#include <QApplication>

#include "multi_image_fixture.h"

namespace {

// Stored gives the window the link record holds and Shown the one the tile carries. The tests hold
// both against the windows sent, since an edit must leave all three alike.
class OverlapTileEdits : public OverlapFixture {
protected:
    void OpenShown(int appMode = 4) {
        Open(appMode);
        Show();
        // Keyboard focus belongs to the active window, so the page is activated once it is shown;
        // the key tests depend on it.
        QApplication::setActiveWindow(page.get());
    }

    // A press on a tile's edge resizes it, so the point lies well inside, where a drag moves the
    // tile.
    QPoint Inside(int k) { return TileOnScreen(k).topLeft() + QPoint(20, 30); }

    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(Viewport(), Qt::LeftButton, modifiers, at);
        Settle();
    }

    // The record keeps four windows for each memory: image 3 of memory 2 is entry 1 * 4 + 2 = 6.
    WindowRect Stored(int k) { return link->outputWindow[link->presetIndex * 4 + k]; }
    WindowRect Shown(int k) {
        const CDiagramButton* tile = page->TileForTest(k);
        return {tile->deviceWidth, tile->deviceHeight, tile->deviceX, tile->deviceY};
    }
};

TEST_F(OverlapTileEdits, ZoomChangesNoWindow) {
    OpenShown();
    Click(Inside(0));
    // Five steps each way give a rounding error the chance to add up until it shows in the device
    // numbers.
    for (const int key : {Qt::Key_Minus, Qt::Key_Plus}) {
        ClearSeen();
        for (int i = 0; i < 5; ++i) {
            Key(key, Qt::KeypadModifier);
        }
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(Shown(k), Stored(k)) << "zooming rewrote tile " << k;
        }
        Click(Inside(3));
        std::vector<SentWindow> sent = SentWindows();
        ASSERT_EQ(sent.size(), 1u);
        // Stored starts carry an offset of 32 across and 8 down, so the quarter at 960, 540 is
        // kept and sent as 992, 548.
        EXPECT_EQ(sent[0].window, (WindowRect{960, 540, 992, 548}));
        ClearSeen();
        Key(Qt::Key_Right);
        sent = SentWindows();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].window.width, 960) << "a nudge keeps the size";
        EXPECT_EQ(sent[0].window.height, 540);
        EXPECT_GT(sent[0].window.hStart, 992);
        EXPECT_LE(sent[0].window.hStart, 992 + 8);
        Key(Qt::Key_Left);
        // The way back must land on exactly 992; a start rounded anew at each step could drift.
        EXPECT_EQ(SentWindows().back().window, (WindowRect{960, 540, 992, 548}));
    }
}

TEST_F(OverlapTileEdits, TheFirstNudgeAfterARecallMovesAndSends) {
    // At 1024x768 one canvas pixel is less than two device pixels.
    for (const int resolution : {6, 0}) {
        SimOptions options;
        options.resolution = resolution;
        Open(4, options);
        Show();
        Press("preset1");  // memory 2 of the simulator cascades the windows
        const WindowRect before = Stored(0);
        const QString field = Field(0, 2)->text();
        ClearSeen();
        QApplication::setActiveWindow(page.get());  // back from the progress dialog
        // Focus is parked elsewhere first, because setFocus on a widget that already has it
        // delivers no focus event, and it is that event which selects the tile.
        Button("preset1")->setFocus();
        page->CanvasForTest().editor.setFocus(Qt::TabFocusReason);  // what Tab into the canvas does
        Settle();
        // Tab selects tile 1 without a click. A click would send a window of its own and upset the
        // count below.
        ASSERT_TRUE(page->TileForTest(0)->IsSelected());
        Key(Qt::Key_Right);
        const std::vector<SentWindow> sent = SentWindows();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_GT(sent[0].window.hStart, before.hStart) << resolution;
        EXPECT_EQ(sent[0].window.vStart, before.vStart);
        EXPECT_EQ(sent[0].window.width, before.width);
        EXPECT_EQ(Shown(0), sent[0].window) << "the label shows what was sent";
        EXPECT_NE(Field(0, 2)->text(), field) << "the table follows";
        TearDown();
    }
}

TEST_F(OverlapTileEdits, AGroupKeepsItsShapeAndAResizeMovesOnlyThePulledEdge) {
    OpenShown();
    // Windows whose tiles lie on different fractions of a canvas pixel.
    Type(0, {"600", "300", "7", "3"});
    Press("save0");
    Type(1, {"600", "300", "1001", "101"});
    Press("save1");
    // A rubber band from empty paper over tiles 1 and 2 only.
    const QRect one = TileOnScreen(0);
    const QRect two = TileOnScreen(1);
    // The band starts 3 pixels below the lower of the two tiles. Tile 2 ends at device row 101 + 8
    // + 300 = 409 and the lower tiles begin at 548, so the start lies on empty paper between them.
    const QPoint from(one.left() + 5, std::max(one.bottom(), two.bottom()) + 3);
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(Viewport(), two.topLeft() + QPoint(10, 10));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, two.topLeft() + QPoint(10, 10));
    Settle();
    ASSERT_EQ(page->CanvasForTest().container.GetSelectCount(), 2);
    // The stored starts are 39, 11 and 1033, 109, which makes the gaps 994 and 98. They must hold
    // exactly, though one canvas pixel is no whole number of device pixels for either tile.
    const int gapX = Stored(1).hStart - Stored(0).hStart;
    const int gapY = Stored(1).vStart - Stored(0).vStart;
    for (const int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Left, Qt::Key_Up}) {
        ClearSeen();
        Key(key);
        ASSERT_EQ(SentWindows().size(), 2u);
        EXPECT_EQ(Stored(1).hStart - Stored(0).hStart, gapX) << "after key " << key;
        EXPECT_EQ(Stored(1).vStart - Stored(0).vStart, gapY) << "after key " << key;
        EXPECT_EQ(Stored(0).width, 600);
        EXPECT_EQ(Stored(1).height, 300);
    }
    // The left edge of tile 2 pulled left: its right edge stays where it was.
    Click(Inside(1));
    // The pulls add up: the left edge ends 7, then 20, then 11 canvas pixels left of where it
    // began. The width therefore differs from 600 after each of them. The tile is measured anew
    // every time, because the edge to grab has moved.
    for (const int dx : {-7, -13, 9}) {
        const QRect tile = TileOnScreen(1);
        const int right = Stored(1).hStart + Stored(1).width;
        const int bottom = Stored(1).vStart + Stored(1).height;
        Drag(QPoint(tile.left(), tile.center().y()), QPoint(tile.left() + dx, tile.center().y()));
        EXPECT_EQ(Stored(1).hStart + Stored(1).width, right) << dx;
        EXPECT_EQ(Stored(1).vStart + Stored(1).height, bottom) << dx;
        EXPECT_NE(Stored(1).width, 600) << dx;
    }
}

TEST_F(OverlapTileEdits, ArrowKeysWaitForAMouseEditToEnd) {
    OpenShown();
    const WindowRect before = Stored(0);
    ClearSeen();
    // The button stays down while the keys arrive. The two arrows must neither move nor resize the
    // tile in mid-drag, and Esc then puts it back, so the release has no move left to send.
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, Inside(0));
    QTest::mouseMove(Viewport(), Inside(0) + QPoint(30, 20));
    QTest::keyClick(&page->CanvasForTest().editor, Qt::Key_Right);
    QTest::keyClick(&page->CanvasForTest().editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&page->CanvasForTest().editor, Qt::Key_Escape);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, Inside(0) + QPoint(30, 20));
    Settle();
    // The loop accepts an empty list too; what it rules out is a window that differs from the one
    // before the press.
    for (const SentWindow& s : SentWindows()) {
        EXPECT_EQ(s.window, before) << "only the click's unchanged window";
    }
    EXPECT_EQ(Stored(0), before);
    EXPECT_EQ(Shown(0), before);
    EXPECT_EQ(sim->State().outputWindow[0],
              (SimRect{before.width, before.height, before.hStart, before.vStart}));
}

TEST_F(OverlapTileEdits, EverySelectedTileAndOnlyThoseShowTheSelectionOutline) {
    OpenShown();
    // Reads one pixel of an offscreen rendering, on the tile's left edge and 30 rows below its
    // top. The mask drops the alpha byte, so only pure red counts as the outline.
    auto outlineRed = [this](int k) {
        CDiagramEditor& editor = page->CanvasForTest().editor;
        const DiagramRect drawn = page->TileForTest(k)->DrawnRect(editor.GetZoom());
        const QImage& shown = editor.RenderOffscreen();
        return (shown.pixel(drawn.left, drawn.top + 30) & 0xFFFFFF) == 0xFF0000;
    };
    auto expectOutlines = [&](const char* when) {
        for (int k = 0; k < 4; ++k) {
            // Compared both ways: a selected tile without the outline fails, and so does an
            // outline left on a tile no longer selected.
            EXPECT_EQ(outlineRed(k), page->TileForTest(k)->IsSelected()) << when << ", tile " << k;
        }
    };
    Click(Inside(3));
    expectOutlines("a click");
    // A band from empty paper over tiles 1 and 2, the lower tiles moved out of its way.
    Type(2, {"400", "200", "0", "800"});
    Press("save2");
    Type(3, {"400", "200", "1200", "800"});
    Press("save3");
    const QRect one = TileOnScreen(0);
    // In the power-on layout tile 1 ends at row 8 + 540 = 548, just where tile 3 begins. Only
    // after the two saves above, which put the lower tiles at 808, is there paper here to start a
    // band on.
    const QPoint from(one.left() + 5, one.bottom() + 20);
    const QPoint to = TileOnScreen(1).topLeft() + QPoint(10, 10);
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(Viewport(), to);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, to);
    Settle();
    ASSERT_EQ(page->CanvasForTest().container.GetSelectCount(), 2);
    expectOutlines("a band");
    Press("preset2");
    // Whichever tiles the recall leaves selected, outline and selection have to agree.
    expectOutlines("a recall");
}

TEST_F(OverlapTileEdits, AnUnknownResolutionRefusesEveryTileEdit) {
    Open(4, {}, [](SimState& s) {
        for (int k = 0; k < 4; ++k) {
            s.outputWindow[k] = {400, 300, 100, 50};
        }
    });
    // What a read-back leaves of a resolution outside the table.
    link->outputCanvasWidth = 0;
    link->outputCanvasHeight = 0;
    page->RefreshPage();
    Show();
    const WindowRect before = Stored(0);
    // Every tile stands at the origin of a canvas without a scale; the drag takes the top one.
    const QPoint tile = TileOnScreen(0).topLeft() + QPoint(1, 1);  // (0, 0) means the centre
    // Zero stands for the drag and has to come first: it leaves the tile selected that the two
    // keys then try to move. The braces turn the Qt keys into int, as the list needs a single
    // type.
    for (const int key : {0, int{Qt::Key_Right}, int{Qt::Key_Down}}) {
        ClearSeen();
        if (key == 0) {
            Drag(tile, tile + QPoint(10, 10));
        } else {
            Key(key);
        }
        EXPECT_EQ(page->CanvasForTest().container.GetSelectCount(), 1) << key;
        EXPECT_TRUE(SentWindows().empty()) << key;
        // Exactly one message for each attempt, since ClearSeen empties the list at the start of
        // every pass.
        EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Data out of range")}) << key;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(Stored(k), before) << key;
            EXPECT_EQ(Shown(k), before) << "the tile shows the window the processor has";
        }
    }
}

}  // namespace
