// What the Multi-image page refreshes from a memory recalled; the memory and time rows
// themselves are in memory_time_rows_suite_test.cpp.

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

}  // namespace
