// The memories and the switch time of the Multi-image page: no probe, the recall's wait by the
// switch time, the refresh from the memory recalled, and 0x03 at once.

#include "multi_image_fixture.h"

namespace {

class OverlapMemory : public OverlapFixture {};

TEST_F(OverlapMemory, RecallWaitsBySwitchTimeReadsBackAndRefreshes) {
    const struct { int transitionTime, waitMs; } cases[] = {{0, 1000}, {2, 3000}};
    for (const auto& c : cases) {
        Open(4, {}, [&c](SimState& s) {
            s.transitionTime = c.transitionTime;
            s.windowInput = {5, 3, 0, 0};
        });
        // While the processor recalls memory 2 its images change inputs.
        clock.clock.After(c.waitMs, [this] {
            EditSim([](SimState& s) { s.windowInput = {4, 1, 2, 0}; });
        });
        Press("preset1");
        const std::vector<Frame> frames = Frames();
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames[0], MakeFrame({0x10, 1, 0})) << "no probe first";
        EXPECT_EQ(LongWaits(), std::vector<int>{c.waitMs});
        EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Getting data")});
        EXPECT_EQ(link->presetIndex, 1);
        EXPECT_EQ(Latched("preset", 4), std::vector<int>{1});
        // Memory 2 of the simulator cascades the windows.
        EXPECT_EQ(Field(1, 2)->text(), QStringLiteral("320"));
        EXPECT_DOUBLE_EQ(page->TileForTest(1)->GetLeft(),
                         352.0 * page->CanvasForTest().pixelWidth / link->outputCanvasWidth);
        // The rows latch the inputs the processor now uses, and the pairing follows them.
        EXPECT_EQ(Latched("source0_", 6), std::vector<int>{4});
        EXPECT_EQ(Latched("source1_", 6), std::vector<int>{1});
        EXPECT_FALSE(Source(1, 5)->isEnabled());
        EXPECT_FALSE(Source(0, 2)->isEnabled());
        TearDown();
    }
}

TEST_F(OverlapMemory, RecallDoesNotProbeABusyProcessor) {
    Open(5);
    EditSim([](SimState& s) { s.transitionTime = 1; });
    link->transitionTime = 1;
    GoSilent();
    const QString shown = Field(0, 2)->text();
    Press("preset3");
    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame({0x10, 3, 0})});
    EXPECT_EQ(LongWaits(), std::vector<int>{2000});
    // The read-back failed: the page keeps what it showed and says why.
    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Device working")});
    EXPECT_EQ(Latched("preset", 4), std::vector<int>{3});
    EXPECT_EQ(Field(0, 2)->text(), shown);
}

TEST_F(OverlapMemory, SwitchTimeSendsAtOnceEvenWhileBusy) {
    Open(4);
    for (int t : {2, 0, 1}) {
        ClearSeen();
        GoSilent(t == 2);
        Press(QStringLiteral("time%1").arg(t));
        EXPECT_EQ(Frames(), std::vector<Frame>{MakeFrame({0x03, 0, t, 0})}) << t;
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(watcher.shown.isEmpty());
        EXPECT_EQ(link->transitionTime, t);
        EXPECT_EQ(Latched("time", 3), std::vector<int>{t});
    }
    EXPECT_EQ(sim->State().transitionTime, 1);
}

TEST_F(OverlapMemory, RefreshLatchesTheRecordsMemoryAndTime) {
    Open(5, {}, [](SimState& s) {
        s.presetIndex = 2;
        s.transitionTime = 2;
    });
    EXPECT_EQ(Latched("preset", 4), std::vector<int>{2});
    EXPECT_EQ(Latched("time", 3), std::vector<int>{2});
}

}  // namespace
