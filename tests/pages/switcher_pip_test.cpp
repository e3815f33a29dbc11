// PIP, the second input row, the memories M1..M4 and the top image of the Switcher page.

#include <QTimer>

#include "escape_on_show.h"
#include "switcher_fixture.h"

namespace {

// These numbers serve three ways: as entries of windowInput, as the last byte of a switching frame
// and as the suffix of a button name. Pressing "pipInput3" thus sends {0x05, 0x01, 3} and leaves
// windowInput[1] at kVga.
constexpr int kHdmi = 1;
constexpr int kDvi = 2;
constexpr int kVga = 3;
constexpr int kV1 = 5;

// Frames() keeps this frame and Commands() leaves it out, so a test picks Frames() when the
// probing itself matters and Commands() when only the change sent to the processor does.
const Frame kProbe = MakeFrame({0xFE, 0x00, 0x00});

class SwitcherPip : public SwitcherFixture {};

// Starts with PIP off and different inputs for the two images, so the copy shows: windowInput[1]
// goes from kDvi (2) to kV1 (5). With the read-back failing, that 5 can only come from the page
// itself.
TEST_F(SwitcherPip, TurningPipOnCopiesTheImageOneInput) {
    Open({}, [](SimState& s) { s.windowInput = {kV1, kDvi, 0, 0}; });
    EXPECT_FALSE(PipInput(kV1)->isVisibleTo(page.get()));
    EXPECT_EQ(Label("geometryLabel0")->text(), QStringLiteral("Input Image"));
    EXPECT_EQ(Label("geometryLabel2")->text(), QStringLiteral("Output Image"));
    // The processor stops answering during the wait: the read-back fails, the page keeps
    // what it set itself and refreshes all the same.
    clock.clock.After(8000, [this] { GoSilent(); });
    Press("pip");

    const std::vector<Frame> frames = Frames();
    // Only a lower bound, since the read-back may add frames after the second probe. ASSERT stops
    // the test here, before the indexing below could run past the end.
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames[0], kProbe);
    EXPECT_EQ(frames[1], MakeFrame({0x04, 0x00, 0x01}));
    EXPECT_EQ(frames[2], kProbe);
    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame({0x04, 0x00, 0x01})});
    EXPECT_EQ(LongWaits(), std::vector<int>{8000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("PIP openning")});

    EXPECT_EQ(link->pipEnabled, 1);
    EXPECT_EQ(link->windowInput[1], kV1);
    EXPECT_TRUE(Button("pip")->latched());
    EXPECT_TRUE(PipInput(kV1)->isVisibleTo(page.get()));
    // Latched() gives the numbers of the latched buttons in a group, so a one-element list also
    // proves that no other button of the row is still lit.
    EXPECT_EQ(Latched("pipInput", 6), std::vector<int>{kV1});
    EXPECT_EQ(Label("geometryLabel0")->text(), QStringLiteral("IMG1"));
    EXPECT_EQ(Label("geometryLabel2")->text(), QStringLiteral("IMG1"));
    EXPECT_TRUE(Field(1, 0)->isVisibleTo(page.get()));
    EXPECT_TRUE(Field(3, 0)->isVisibleTo(page.get()));
    EXPECT_TRUE(Button("preset0")->isVisibleTo(page.get()));
    EXPECT_TRUE(Button("up0")->isVisibleTo(page.get()));
    EXPECT_FALSE(Button("auto")->isVisibleTo(page.get()));
    EXPECT_FALSE(Button("take")->isVisibleTo(page.get()));
    EXPECT_FALSE(Radio(QStringLiteral("oneKeySwitch"))->isEnabled());
    EXPECT_FALSE(Button("effect1")->isEnabled());
    // All four tiles carry role 2 while PIP is on and go back to role 1 when it is turned off.
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(page->TileForTest(row)->role, 2) << row;
    }
}

// The counterpart of the test before: the processor keeps answering, so its own report has the
// last word over the copied input. The expected values come from the simulator's state, not from
// constants.
TEST_F(SwitcherPip, TurningPipOnShowsWhatTheProcessorReportsAfterwards) {
    Open({}, [](SimState& s) { s.windowInput = {kV1, kDvi, 0, 0}; });
    Press("pip");
    // This processor keeps its own PIP input; the read-back puts it on the page.
    EXPECT_EQ(link->windowInput[1], sim->State().windowInput[1]);
    EXPECT_EQ(Latched("pipInput", 6), std::vector<int>{sim->State().windowInput[1]});
    // The image-2 rows show memory 1's PIP windows as read back.
    EXPECT_EQ(Field(3, 0)->text(), QString::number(sim->State().outputWindow[1].width));
    // Positions are shown without the processor's offsets of 32 across and 8 down: an hStart of
    // 132 reads as 100, a vStart of 58 as 50. Sizes are shown unchanged.
    EXPECT_EQ(Field(3, 2)->text(), QString::number(sim->State().outputWindow[1].hStart - 32));
    EXPECT_EQ(Field(3, 3)->text(), QString::number(sim->State().outputWindow[1].vStart - 8));
}

TEST_F(SwitcherPip, TurningPipOnInChineseLabelsTheRowsPicture1) {
    SimOptions options;
    options.language = 1;
    Open(options);
    Press("pip");
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("正在开启PIP")});
    EXPECT_EQ(Label("geometryLabel0")->text(), QStringLiteral("画面1"));
    EXPECT_EQ(Label("geometryLabel1")->text(), QStringLiteral("画面2"));
    EXPECT_EQ(Label("firstRowLabel")->text(), QStringLiteral("画面1"));
    EXPECT_TRUE(Label("firstRowLabel")->isVisibleTo(page.get()));
}

TEST_F(SwitcherPip, TurningPipOffHidesTheImageTwoControlsAndParksItsTiles) {
    // PIP is on before the page opens, so the single press below is the one that turns it off and
    // its command ends in 0x00.
    Open({}, [](SimState& s) {
        s.pipEnabled = 1;
        s.windowInput = {kHdmi, kVga, 0, 0};
    });
    Press("pip");

    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame({0x04, 0x00, 0x00})});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("PIP closing")});
    EXPECT_EQ(link->pipEnabled, 0);
    EXPECT_FALSE(Button("pip")->latched());
    EXPECT_FALSE(PipInput(kHdmi)->isVisibleTo(page.get()));
    EXPECT_FALSE(Label("firstRowLabel")->isVisibleTo(page.get()));
    EXPECT_FALSE(Button("up0")->isVisibleTo(page.get()));
    EXPECT_FALSE(Button("preset0")->isVisibleTo(page.get()));
    EXPECT_FALSE(Field(1, 0)->isVisibleTo(page.get()));
    EXPECT_FALSE(Button("save3")->isVisibleTo(page.get()));
    EXPECT_TRUE(Button("auto")->isVisibleTo(page.get()));
    EXPECT_EQ(Label("geometryLabel0")->text(), QStringLiteral("Input Image"));
    // Rows 1 and 3 are image 2's tiles on the input and output canvas. Their left edge must lie
    // beyond the canvas width, which keeps them out of view although the tile objects still exist.
    for (int row : {1, 3}) {
        CPageCanvas& canvas = row == 1 ? page->InputCanvasForTest() : page->OutputCanvasForTest();
        EXPECT_GT(page->TileForTest(row)->GetRect().left, canvas.pixelWidth) << row;
    }
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(page->TileForTest(row)->role, 1) << row;
    }
}

TEST_F(SwitcherPip, BusyPipKeepsTheRecordAndItsHighlight) {
    Open({}, WithPip(1));
    // Silence begins after Open(), so the press is what meets it. The unanswered probe ends the
    // operation before a command goes out, and both the record and the button must still say that
    // PIP is on.
    GoSilent();
    Press("pip");
    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Device working")});
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(link->pipEnabled, 1);
    EXPECT_TRUE(Button("pip")->latched());
}

TEST_F(SwitcherPip, SecondRowSwitchesImageTwo) {
    Open({}, [](SimState& s) {
        s.pipEnabled = 1;
        s.windowInput = {kHdmi, kDvi, 0, 0};
    });
    Press("pipInput3");
    // The second byte picks the layer: 0x01 is image 2, 0x00 image 1. One probe goes out ahead of
    // the command and one after the wait.
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x05, 0x01, kVga}), kProbe}));
    EXPECT_EQ(LongWaits(), std::vector<int>{5000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Switching signal input")});
    EXPECT_EQ(link->windowInput[1], kVga);
    EXPECT_EQ(Latched("pipInput", 6), std::vector<int>{kVga});
    // The first row must not follow: image 1 stays on HDMI while image 2 moves to VGA.
    EXPECT_EQ(Latched("input", 6), std::vector<int>{kHdmi});
}

TEST_F(SwitcherPip, SecondRowCurrentInputProbesButSendsNothing) {
    Open({}, [](SimState& s) {
        s.pipEnabled = 1;
        s.windowInput = {kHdmi, kDvi, 0, 0};
    });
    // Input 2 is already image 2's input. The page still probes, but with nothing to change it
    // sends no command, and an answering processor causes no message.
    Press("pipInput2");
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
    EXPECT_TRUE(messages.empty());

    // Emptying the record makes the second Frames() check count the second press alone. The same
    // press to a silent processor now reports it as working, and the highlight stays on DVI.
    ClearSeen();
    GoSilent();
    Press("pipInput2");
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Device working")});
    EXPECT_EQ(Latched("pipInput", 6), std::vector<int>{kDvi});
}

TEST_F(SwitcherPip, FirstRowWithPipSwitchesImageOneLayer) {
    Open({}, [](SimState& s) {
        s.pipEnabled = 1;
        s.windowInput = {kHdmi, kDvi, 0, 0};
    });
    Press("input5");
    // The layer byte is 0x00 here, so image 2 keeps DVI in the record.
    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame({0x05, 0x00, kV1})});
    EXPECT_EQ(link->windowInput[0], kV1);
    EXPECT_EQ(link->windowInput[1], kDvi);
    EXPECT_EQ(Latched("input", 6), std::vector<int>{kV1});
}

// With PIP the first row sets image 1's layer input; AUTO stands aside, also on VGA.
TEST_F(SwitcherPip, AutoDisabledOnVgaWhilePipIsOn) {
    Open({}, [](SimState& s) {
        s.pipEnabled = 1;
        s.windowInput = {kVga, kHdmi, 0, 0};
    });
    EXPECT_FALSE(Button("auto")->isEnabled());
}

TEST_F(SwitcherPip, MemoryRecallReadsTheMemoryBackAndRefreshes) {
    Open({}, [](SimState& s) {
        s.pipEnabled = 1;
        s.transitionTime = 2;
        // Each memory has four windows in the list, so memory 1, slot 1 is entry 1 * 4 + 1 = 5.
        // Its start of 132, 58 must appear in the fields as 100, 50.
        s.outputWindow[1 * 4 + 1] = {400, 300, 132, 58};
    });
    // Typed but unsaved values raise the row's marker. The recall has to clear it, because the
    // fields then show what was read back and not what was typed.
    Type(0, {"10", "10", "0", "0"});
    EXPECT_TRUE(page->GeometryRowForTest(0).MarkerVisible());
    Press("preset1");

    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame({0x10, 0x01})});
    EXPECT_EQ(LongWaits(), std::vector<int>{2500});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Getting data")});
    EXPECT_EQ(link->presetIndex, 1);
    EXPECT_EQ(Latched("preset", 4), std::vector<int>{1});
    EXPECT_EQ(Field(3, 0)->text(), QStringLiteral("400"));
    EXPECT_EQ(Field(3, 2)->text(), QStringLiteral("100"));
    EXPECT_EQ(Field(3, 3)->text(), QStringLiteral("50"));
    // The tile keeps the processor's coordinate, 132, where the field shows 100.
    EXPECT_EQ(page->TileForTest(3)->deviceX, 132);
    for (int row = 0; row < 4; ++row) {
        EXPECT_FALSE(page->GeometryRowForTest(row).MarkerVisible()) << row;
    }
}

// A transition time of 2 gives a wait of 2000 behind the progress text. The last byte of the
// command is the image brought to the top, and the same number ends up in layerOrder.
TEST_F(SwitcherPip, UpWithTransitionTimeWaitsBehindUpImage) {
    Open({}, [](SimState& s) {
        s.pipEnabled = 1;
        s.transitionTime = 2;
    });
    Press("up1");
    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame({0x06, 0x00, 0x01})});
    EXPECT_EQ(LongWaits(), std::vector<int>{2000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Up image")});
    EXPECT_EQ(link->layerOrder, 1);
    EXPECT_EQ(Latched("up", 2), std::vector<int>{1});
}

TEST_F(SwitcherPip, UpWithoutTransitionTimeSendsAtOnce) {
    Open({}, WithPip(1));
    // A probe would go unanswered and bring up a message. The exact frame list and the empty
    // message list together show that none was sent.
    GoSilent();  // no busy check either
    Press("up1");
    EXPECT_EQ(Frames(), std::vector<Frame>{MakeFrame({0x06, 0x00, 0x01})});
    EXPECT_TRUE(LongWaits().empty());
    EXPECT_TRUE(watcher.shown.isEmpty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(SwitcherPip, TopImageTilesAreSelectedAndInFront) {
    Open({}, WithPip(1));
    // Going to image 2, to image 1 and back checks that each press undoes the one before, not just
    // that the first one works.
    for (int top : {1, 0, 1}) {
        Press(QStringLiteral("up%1").arg(top));
        for (CPageCanvas* canvas : {&page->InputCanvasForTest(), &page->OutputCanvasForTest()}) {
            // Tiles 0 and 1 belong to the input canvas, 2 and 3 to the output canvas; the even one
            // of each pair is image 1. A select count of 1 proves that the former top tile was
            // deselected.
            const bool input = canvas == &page->InputCanvasForTest();
            CDiagramButton* imageOne = page->TileForTest(input ? 0 : 2);
            CDiagramButton* imageTwo = page->TileForTest(input ? 1 : 3);
            CDiagramButton* topTile = top == 0 ? imageOne : imageTwo;
            EXPECT_EQ(canvas->container.GetSelectCount(), 1);
            EXPECT_TRUE(topTile->IsSelected());
            EXPECT_EQ(canvas->container.GetAt(1), topTile) << "top " << top;
        }
    }
}

TEST_F(SwitcherPip, EscapedOperationRefreshesOnceTheWorkerIsDone) {
    Open({}, [](SimState& s) { s.windowInput = {kV1, kDvi, 0, 0}; });
    CProgress& progress = page->OperationsForTest().Progress();
    // Has to exist before OnPip() because it acts when the progress dialog is shown. OnPip() then
    // returns while the worker is still busy, and Settle() lets it finish.
    EscapeOnShow escape(&progress);
    page->OnPip();
    // The dialog is gone, the read-back still runs; the page catches up when it is done.
    Settle();
    EXPECT_EQ(link->pipEnabled, 1);
    EXPECT_TRUE(PipInput(kV1)->isVisibleTo(page.get()));
    EXPECT_TRUE(Field(3, 0)->isVisibleTo(page.get()));
    EXPECT_TRUE(Button("preset0")->isVisibleTo(page.get()));
}

TEST_F(SwitcherPip, ClosingThePageWhileItsWorkerRunsIsSafe) {
    Open();
    CProgress& progress = page->OperationsForTest().Progress();
    EscapeOnShow escape(&progress);
    page->OnPip();
    // Without a running worker the reset below would prove nothing, hence ASSERT.
    ASSERT_TRUE(page->OperationsForTest().Running());
    page.reset();
    // Delivers events still queued after the page is destroyed, so a late one from its worker
    // would show up here. The command had already gone out, and exactly once.
    QCoreApplication::processEvents();
    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame({0x04, 0x00, 0x01})});
}

}  // namespace
