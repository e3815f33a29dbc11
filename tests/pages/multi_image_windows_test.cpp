// The window table and the canvas of the Multi-image page: Save with its checks, and every
// drag, resize and nudge of a tile reaching the processor as the window on screen.

#include <QAccessible>
#include <cmath>

#include "codes.h"
#include "multi_image_fixture.h"

namespace {

// The tests drive the page by mouse and keys, then compare four places that must agree: the window
// sent, the link record, the table's text and the tile on the canvas. A plain click on a tile
// already sends its window, so tests that count windows clear the record after selecting.
class OverlapWindows : public OverlapFixture {
protected:
    // The processor's power-on layout at 1920x1080: four 960x540 windows in the quarters.
    void OpenShown(int appMode = 4) {
        Open(appMode);
        Show();
    }

    // Where a tile stands now, in device pixels: the stored start of the window it shows.
    QPoint StartOnScreen(int k) {
        // Worked out from the tile's drawn position and not from its deviceX and deviceY, so a
        // window that was sent but does not match the picture is caught. The scale is device
        // pixels per canvas pixel, and the result is rounded to the nearest whole one.
        const CDiagramButton* tile = page->TileForTest(k);
        return {static_cast<int>(std::lround(tile->GetLeft() * tile->scaleX)),
                static_cast<int>(std::lround(tile->GetTop() * tile->scaleY))};
    }
    static QPoint Start(const WindowRect& window) { return {window.hStart, window.vStart}; }

    // Selects tile `first` alone by a click, then the others too with Ctrl.
    void SelectTiles(std::initializer_list<int> ks) {
        // The first click goes without Ctrl and so replaces an earlier selection; the later ones
        // add to it.
        bool ctrl = false;
        for (int k : ks) {
            QTest::mouseClick(Viewport(), Qt::LeftButton,
                              ctrl ? Qt::ControlModifier : Qt::NoModifier, Inside(k));
            ctrl = true;
        }
        Settle();
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_EQ(page->CanvasForTest().container.GetSelectCount(), static_cast<int>(ks.size()));
    }

    WindowRect Stored(int k) { return link->outputWindow[link->presetIndex * 4 + k]; }

    // A point inside tile k that no other tile covers.
    QPoint Inside(int k) { return TileOnScreen(k).topLeft() + QPoint(20, 30); }

    // In column order: width, height, horizontal start, vertical start. The starts are as typed,
    // without the offsets 32 and 8.
    std::vector<std::string> Texts(int row) {
        std::vector<std::string> texts;
        for (int field = 0; field < 4; ++field) {
            texts.push_back(Field(row, field)->text().toStdString());
        }
        return texts;
    }

    // A marker stands for typing not yet saved, so a test can tell whether an edit or refresh has
    // dropped it.
    bool AnyMarker() {
        for (int k = 0; k < 4; ++k) {
            if (page->WindowRowForTest(k).MarkerVisible()) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(OverlapWindows, TableShowsTheStartsWithoutOffsets) {
    OpenShown();
    EXPECT_EQ(Texts(0), (std::vector<std::string>{"960", "540", "0", "0"}));
    // The record holds 992 and 548 for this image; the table takes off 32 and 8.
    EXPECT_EQ(Texts(3), (std::vector<std::string>{"960", "540", "960", "540"}));
    EXPECT_FALSE(AnyMarker());
}

TEST_F(OverlapWindows, SaveChecksStoresSendsAndPlacesUnrounded) {
    OpenShown();
    // The limits apply to the stored window. A start of -33 is stored as -1 and refused. A start
    // of 1369 gives 1369 + 32 + 600 = 2001, one more than the canvas width of 2000. The widest
    // window is that width less 64, so 1936 passes and 1937 does not.
    const struct {
        std::array<const char*, 4> typed;
        bool accepted;
    } cases[] = {
        {{"600", "300", "-32", "10"}, true},   // stored start 0
        {{"600", "300", "-33", "10"}, false},  // stored start -1
        {{"600", "300", "10", "-9"}, false},
        {{"1936", "1096", "-32", "-8"}, true},  // the largest window
        {{"1937", "300", "-32", "0"}, false},
        {{"600", "300", "1369", "0"}, false},  // ends past the canvas
        {{"-2", "300", "0", "0"}, false},      // would go out as 65534
        {{"600", "-1", "0", "0"}, false},
        {{"600", "300", "abc", "0"}, true},                  // no number counts as 0
        {{"99999999999999999999", "300", "0", "0"}, false},  // too long for an int, not 0
        {{"600", "4294967596", "0", "0"}, false},            // not wrapped to 300
    };
    for (const auto& c : cases) {
        ClearSeen();
        // Read anew in each pass, because all cases share one page: a refused case must leave the
        // window that the last accepted one stored.
        const WindowRect before = Stored(1);
        Type(1, c.typed);
        EXPECT_TRUE(page->WindowRowForTest(1).MarkerVisible());
        Press("save1");
        const std::string name = std::string(c.typed[0]) + " " + c.typed[2] + " " + c.typed[3];
        if (!c.accepted) {
            EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Data out of range")})
                << name;
            EXPECT_TRUE(Commands().empty()) << name;
            EXPECT_EQ(Stored(1), before) << name;
            // After a refusal the marker stays, as the typed values are still unsaved.
            EXPECT_TRUE(page->WindowRowForTest(1).MarkerVisible()) << name;
            continue;
        }
        // Text that is no number counts as 0 before the offset is added, so "abc" is expected as a
        // stored start of 0 + 32 = 32.
        const WindowRect stored{ReadSignedField(c.typed[0]), ReadSignedField(c.typed[1]),
                                ReadSignedField(c.typed[2]) + 32, ReadSignedField(c.typed[3]) + 8};
        EXPECT_TRUE(messages.empty()) << name;
        EXPECT_EQ(Stored(1), stored) << name;
        const std::vector<SentWindow> sent = SentWindows();
        ASSERT_EQ(sent.size(), 1u) << name;
        EXPECT_EQ(sent[0].image, 1);
        EXPECT_EQ(sent[0].window, stored) << name;
        EXPECT_EQ(sim->State().outputWindow[1].hStart, stored.hStart) << name;
        EXPECT_FALSE(page->WindowRowForTest(1).MarkerVisible()) << name;
        // For the accepted cases the field must show the number from the record.
        EXPECT_EQ(Texts(1)[0], std::to_string(stored.width)) << "rewritten from the record";
        // The tile at the window scaled to the canvas, on fractions of a pixel.
        const CPageCanvas& canvas = page->CanvasForTest();
        const double sx = static_cast<double>(canvas.pixelWidth) / link->outputCanvasWidth;
        // Both edges are compared unrounded. A tile snapped to whole pixels would give back a
        // slightly different window at the next drag.
        EXPECT_DOUBLE_EQ(page->TileForTest(1)->GetLeft(), stored.hStart * sx) << name;
        EXPECT_DOUBLE_EQ(page->TileForTest(1)->GetRight(), (stored.hStart + stored.width) * sx)
            << name;
        EXPECT_EQ(page->TileForTest(1)->deviceWidth, stored.width);
    }
}

TEST_F(OverlapWindows, FieldsTakeDigitsAndAMinusOnlyBeforeAStart) {
    OpenShown();
    // Fields 0 and 1 are sizes and take no minus; fields 2 and 3 are starts and take one as the
    // first character only. Keys go in one at a time and a refused one is dropped alone, so
    // "4x2-0" leaves 420 and "--8" leaves -8.
    const struct {
        int field;
        const char* typed;
        const char* shown;
    } cases[] = {{0, "abc", ""},   {0, "-12", "12"}, {1, "4x2-0", "420"}, {2, "-12", "-12"},
                 {2, "1-2", "12"}, {3, "--8", "-8"}, {3, "x", ""}};
    for (const auto& c : cases) {
        QLineEdit* field = Field(1, c.field);
        field->selectAll();
        // Emptied by a key and not by setText, so that the field changes the way an operator
        // changes it.
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << c.field << " " << c.typed;
    }
}

TEST_F(OverlapWindows, DraggingATileSendsItsWindowAsOnScreen) {
    OpenShown();
    // Kept to show that the click itself moved the index to 0: the check further down makes sure
    // it was not 0 already.
    const int windowIndexBefore = link->windowIndex;
    // A click alone selects and sends the window unchanged, without raising the image.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Inside(0));
    Settle();
    EXPECT_EQ(link->windowIndex, 0);
    std::vector<SentWindow> sent = SentWindows();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].window, (WindowRect{960, 540, 32, 8}));
    // The order still ends with image 1, so selecting a tile has not brought it to the front.
    EXPECT_EQ(Label("layerText")->text(), QStringLiteral("4->3->2->1"));
    EXPECT_NE(windowIndexBefore, 0);

    ClearSeen();
    // This typing marks row 3. The drag of tile 1 rewrites the whole table, so the marker must be
    // gone at the end.
    Type(2, {"1", "2", "3", "4"});  // unsaved typing in another row
    Drag(Inside(0), Inside(0) + QPoint(57, 33));
    sent = SentWindows();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].image, 0);
    EXPECT_EQ(Start(sent[0].window), StartOnScreen(0));
    EXPECT_EQ(sent[0].window.width, 960) << "a move keeps the size";
    EXPECT_EQ(sent[0].window.height, 540);
    EXPECT_EQ(Stored(0), sent[0].window);
    EXPECT_EQ(sim->State().outputWindow[0],
              (SimRect{960, 540, sent[0].window.hStart, sent[0].window.vStart}));
    EXPECT_EQ(Texts(0)[2], std::to_string(sent[0].window.hStart - 32));
    EXPECT_FALSE(AnyMarker());
}

TEST_F(OverlapWindows, AResizePastTheLimitIsCutRedrawnAndSentCut) {
    OpenShown();
    // Image 4 lies on top in the bottom-right quarter; its left edge pulled to the far left.
    const QRect tile = TileOnScreen(3);
    // Tile 4 ends at 992 + 960 = 1952. With its left edge at 0 it would be 1952 wide, over the
    // limit of 2000 - 64 = 1936. The start stays at 0, so it is the right edge that gives way, by
    // 16 device pixels.
    Drag(QPoint(tile.left(), tile.center().y()), QPoint(0, tile.center().y()));
    const std::vector<SentWindow> sent = SentWindows();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].image, 3);
    EXPECT_EQ(sent[0].window.width, link->outputCanvasWidth - 64);
    EXPECT_EQ(sent[0].window.hStart, 0);
    EXPECT_EQ(Stored(3).width, 1936);
    // The cut must reach the tile as well as the record; otherwise the next edit would start from
    // the wider window.
    EXPECT_EQ(page->TileForTest(3)->deviceWidth, 1936);
    const double sx =
        static_cast<double>(page->CanvasForTest().pixelWidth) / link->outputCanvasWidth;
    EXPECT_DOUBLE_EQ(page->TileForTest(3)->GetRight() - page->TileForTest(3)->GetLeft(), 1936 * sx)
        << "redrawn narrower";
    EXPECT_EQ(Texts(3)[0], "1936");
    EXPECT_EQ(link->windowIndex, 3);
}

TEST_F(OverlapWindows, ATallResizeIsCutToo) {
    OpenShown();
    // The bottom edge to the bottom of the canvas, then the top edge to its top.
    const QRect tile = TileOnScreen(3);
    // QRect::bottom is the last row inside the tile, so the edge to grab lies one below it. This
    // first drag is needed: the tile ends at 548 + 540 = 1088, so pulling only its top edge up
    // would stay below the largest height, 1096.
    Drag(QPoint(tile.center().x(), tile.bottom() + 1),
         QPoint(tile.center().x(), page->CanvasForTest().pixelHeight));
    // The rectangle measured before the first drag still serves, since moving the bottom edge
    // changed neither the top nor the middle column.
    Drag(QPoint(tile.center().x(), tile.top()), QPoint(tile.center().x(), 0));
    const std::vector<SentWindow> sent = SentWindows();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].window.height, link->outputCanvasHeight - 16);
    EXPECT_EQ(sent[1].window.width, 960);
}

TEST_F(OverlapWindows, TwoTilesDraggedTogetherSendTwoWindows) {
    OpenShown();
    SelectTiles({0, 3});
    // Drops the windows that the two selecting clicks have sent, leaving only those of the drag.
    ClearSeen();
    // Only tile 1 is grabbed; tile 4 has to come along because it is selected too.
    Drag(Inside(0), Inside(0) + QPoint(15, 11));
    const std::vector<SentWindow> sent = SentWindows();
    ASSERT_EQ(sent.size(), 2u);
    // In drawing order, image 1 at the bottom.
    EXPECT_EQ(sent[0].image, 0);
    EXPECT_EQ(sent[1].image, 3);
    EXPECT_EQ(Start(sent[0].window), StartOnScreen(0));
    EXPECT_EQ(Start(sent[1].window), StartOnScreen(3));
    for (const SentWindow& s : sent) {
        EXPECT_EQ(s.window.width, 960);
        EXPECT_EQ(s.window.height, 540);
    }
    EXPECT_EQ(link->windowIndex, 3) << "the last tile of the list";
}

TEST_F(OverlapWindows, NudgesRightAfterASaveFollowTheTile) {
    OpenShown();
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Inside(1));
    Settle();
    Type(1, {"800", "400", "100", "50"});
    Press("save1");  // places the tile anew
    ClearSeen();
    std::vector<int> starts;
    // The record is not cleared between nudges, so it grows by one window each time and the last
    // entry belongs to the current nudge.
    for (int i = 0; i < 4; ++i) {
        Key(Qt::Key_Right);
        const std::vector<SentWindow> sent = SentWindows();
        ASSERT_EQ(sent.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(Start(sent.back().window), StartOnScreen(1)) << "nudge " << i + 1;
        EXPECT_EQ(sent.back().window.width, 800);
        // The typed 50 plus the offset 8. A sideways nudge must not round the vertical start to
        // something else.
        EXPECT_EQ(sent.back().window.vStart, 58) << "the window did not move down";
        starts.push_back(sent.back().window.hStart);
    }
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GT(starts[i], starts[i - 1]);
    }
    EXPECT_EQ(Texts(1)[2], std::to_string(starts.back() - 32));
}

TEST_F(OverlapWindows, ArrowKeysSendEveryListedTile) {
    OpenShown();
    SelectTiles({0, 1});
    ClearSeen();
    for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right}) {
        Key(key);
    }
    const std::vector<SentWindow> sent = SentWindows();
    // Four keys with two tiles each make eight windows, and entries 6 and 7 belong to the last
    // key. The keys cancel out in pairs, so tile 2 must end on exactly its first start.
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[6].image, 0);
    EXPECT_EQ(sent[7].image, 1);
    EXPECT_EQ(Start(sent[6].window), StartOnScreen(0));
    EXPECT_EQ(Start(sent[7].window), StartOnScreen(1));
    EXPECT_EQ(Start(sent[7].window), QPoint(992, 8)) << "back where it was";
}

TEST_F(OverlapWindows, ShiftArrowSendsTheNewSize) {
    OpenShown();
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Inside(2));
    Settle();
    ClearSeen();
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    const std::vector<SentWindow> sent = SentWindows();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].image, 2);
    // With Shift the arrows move the right and bottom edges, so the window grows and its start
    // stays put.
    EXPECT_EQ(Start(sent[1].window), Start(Stored(2)));
    EXPECT_GT(sent[1].window.width, 960);
    EXPECT_GT(sent[1].window.height, 540);
    EXPECT_EQ(Stored(2), sent[1].window);
}

TEST_F(OverlapWindows, EscAndTheRightButtonPutADraggedTileBackAndSendNothing) {
    OpenShown();
    // Both ways of giving up a drag run on the same page, so the second pass also shows that the
    // first left nothing half done.
    for (bool escape : {true, false}) {
        ClearSeen();
        const QRectF before(page->TileForTest(0)->GetLeft(), page->TileForTest(0)->GetTop(),
                            page->TileForTest(0)->GetRight(), page->TileForTest(0)->GetBottom());
        QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, Inside(0));
        QTest::mouseMove(Viewport(), Inside(0) + QPoint(40, 40));
        if (escape) {
            QTest::keyClick(&page->CanvasForTest().editor, Qt::Key_Escape);
        } else {
            QTest::mousePress(Viewport(), Qt::RightButton, Qt::NoModifier, Inside(0));
            QTest::mouseRelease(Viewport(), Qt::RightButton, Qt::NoModifier, Inside(0));
        }
        // The left button is still down after the cancel. Its release must not count as a drop or
        // a click, either of which would send a window.
        QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, Inside(0));
        Settle();
        EXPECT_TRUE(page->isVisible()) << "Esc stays with the canvas";
        EXPECT_TRUE(SentWindows().empty());
        EXPECT_EQ(QRectF(page->TileForTest(0)->GetLeft(), page->TileForTest(0)->GetTop(),
                         page->TileForTest(0)->GetRight(), page->TileForTest(0)->GetBottom()),
                  before);
        // The device numbers have to come back with the drawn position: 32 is the stored start of
        // image 1.
        EXPECT_EQ(page->TileForTest(0)->deviceX, 32);
    }
}

TEST_F(OverlapWindows, ModeSixBandNeverReachesTheParkedTile) {
    OpenShown(5);
    const int width = page->CanvasForTest().pixelWidth;
    // A band from empty paper out past the right edge of the canvas, over tile 3.
    const QRect third = TileOnScreen(2);
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(third.left() + 5, third.bottom() + 5));
    // The band ends 30 pixels beyond the canvas, on the side where tile 4 is parked.
    QTest::mouseMove(Viewport(), QPoint(width + 30, 2));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(width + 30, 2));
    Settle();
    // Shows that the band did select something; otherwise the next check would pass for nothing.
    EXPECT_TRUE(page->TileForTest(2)->IsSelected());
    EXPECT_FALSE(page->TileForTest(3)->IsSelected());
    ClearSeen();
    // Dragged to the left, because that is the way a parked tile would come into view if it moved
    // with the selection.
    Drag(Inside(2) + QPoint(0, 40), Inside(2) + QPoint(-100, 0));
    for (const SentWindow& s : SentWindows()) {
        EXPECT_NE(s.image, 3);
    }
    EXPECT_GE(page->TileForTest(3)->GetLeft(), width);
}

TEST_F(OverlapWindows, GroupDragOfUnroundedTilesKeepsTheirSize) {
    OpenShown();
    // Windows whose tiles lie on fractions of a pixel.
    Type(0, {"960", "540", "7", "3"});
    Press("save0");
    Type(1, {"960", "540", "1001", "301"});
    Press("save1");
    SelectTiles({0, 1});
    // Six drags, each from where the last one left the tiles, add up to 21 pixels across and 9
    // down. A width worked out from two separately rounded edges could come out as 959 or 961 on
    // the way. Tile 2 begins close to the limit, ending at 1001 + 32 + 960 = 1993 of 2000, and its
    // size must hold there too.
    for (int dx = 1; dx <= 6; ++dx) {
        ClearSeen();
        Drag(Inside(0), Inside(0) + QPoint(dx, dx / 2));
        for (const SentWindow& s : SentWindows()) {
            EXPECT_EQ(s.window.width, 960) << dx;
            EXPECT_EQ(s.window.height, 540) << dx;
        }
    }
}

// A reader hears a tile's window in words, in the language shown, with the input that image
// shows; the description follows a nudge.
TEST_F(OverlapWindows, TilesAreDescribedInWordsWithTheirInput) {
    // The description gives the starts as the table does, without offsets: the stored 32, 8 is
    // read out as 0, 0. One nudge adds two device pixels across.
    const struct {
        int language;
        const char* placed;
        const char* nudged;
    } cases[] = {
        {0, "width 960, height 540, at 0, 0, input HDMI",
         "width 960, height 540, at 2, 0, input HDMI"},
        {1, "宽 960，高 540，位于 0，0，信号源 HDMI", "宽 960，高 540，位于 2，0，信号源 HDMI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SimOptions options;
        options.language = c.language;
        Open(4, options, [](SimState& state) { state.windowInput[0] = kInputHdmi; });
        Show();
        // Asked for again in each pass, since the interfaces belong to the page opened in that
        // pass.
        QAccessibleInterface* canvas =
            QAccessible::queryAccessibleInterface(&page->CanvasForTest().editor);
        QAccessibleInterface* tile = nullptr;
        for (int i = 0; i < canvas->childCount(); ++i) {
            // Found by name, so the test does not depend on the order in which the canvas lists
            // its tiles.
            if (canvas->child(i)->text(QAccessible::Name) == QStringLiteral("IMG:[1]")) {
                tile = canvas->child(i);
            }
        }
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->text(QAccessible::Description), QString::fromUtf8(c.placed));
        // Focus by Tab selects the first tile, so the arrow key below moves the very tile whose
        // description was just read.
        page->CanvasForTest().editor.setFocus(Qt::TabFocusReason);
        Key(Qt::Key_Right);
        // Read through the interface fetched before the nudge: a reader holding on to it must get
        // the new text.
        EXPECT_EQ(tile->text(QAccessible::Description), QString::fromUtf8(c.nudged));
        page.reset();
        TearDown();
    }
}

// In App. Mode 6 the fourth image is parked beyond the paper: it is no tile a reader meets.
TEST_F(OverlapWindows, TheParkedImageLeavesTheAccessibleTree) {
    OpenShown(5);
    QAccessibleInterface* canvas =
        QAccessible::queryAccessibleInterface(&page->CanvasForTest().editor);
    QStringList names;
    for (int i = 0; i < canvas->childCount(); ++i) {
        names << canvas->child(i)->text(QAccessible::Name);
    }
    // Sorted because only the set of tiles matters here, not the order of the children.
    names.sort();
    EXPECT_EQ(names, (QStringList{"IMG:[1]", "IMG:[2]", "IMG:[3]"}));
}

// Esc on the canvas puts a drag back (above); with nothing to put back it closes the page.
TEST_F(OverlapWindows, AnIdleEscOnTheCanvasClosesThePage) {
    OpenShown();
    page->CanvasForTest().editor.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(page->CanvasForTest().editor.hasFocus());
    // The key goes to the canvas and not to the page, so closing depends on the canvas letting go
    // of an Esc it has no use for.
    QTest::keyClick(&page->CanvasForTest().editor, Qt::Key_Escape);
    EXPECT_FALSE(page->isVisible());
}

}  // namespace
