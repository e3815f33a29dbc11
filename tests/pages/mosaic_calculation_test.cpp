// The Mosaic page's arithmetic on a bare record: limits of the four Save buttons and the
// windows of auto calculation.

#include <gtest/gtest.h>

#include <climits>

#include "mosaic/mosaic_calculation.h"

namespace {

// A record as the status of a 1920 x 1080 timing leaves it, in App. Mode index `appMode`.
struct Record : ProcessorLink {
    // The active picture is the canvas less 80 columns and 32 rows: 2000 - 80 = 1920 and 1112 - 32
    // = 1080. The wall is two such pictures side by side and the unit area its right half, so the
    // expected numbers of the tests below hang on these values together.
    explicit Record(int mode = 1) {
        appMode = mode;
        inputCanvasWidth = 2000;
        inputCanvasHeight = 1112;
        outputCanvasWidth = 2000;
        outputCanvasHeight = 1112;
        ledTotalWidth = 3840;
        ledTotalHeight = 1080;
        unitArea = {1920, 1080, 1920, 0};
    }
};

std::array<int, 4> Values(const EnteredWindow& w) {
    return {w.width, w.height, w.hStart, w.vStart};
}

// Width and hStart are both 1920 / 3840 = 0.5 of the wall, so each becomes 0.5 × 1920 = 960; the
// height spans the wall and stays 1080. The output window takes the unit's own size and starts at
// 0, 0.
TEST(MosaicCalculation, UnitShareOfTheWallIsTheShareOfTheInput) {
    MosaicWindows result;
    ASSERT_TRUE(CalculateWindows(Record(), result));
    EXPECT_EQ(Values(result.input), (std::array<int, 4>{960, 1080, 960, 0}));
    EXPECT_EQ(Values(result.output), (std::array<int, 4>{1920, 1080, 0, 0}));
}

TEST(MosaicCalculation, RatioFirstThenProductTruncated) {
    Record link;
    // 833 / 3264 × 1920 is 489.99999999999994 in doubles; the product first would give 490.
    link.ledTotalWidth = 3264;
    link.ledTotalHeight = 3;
    // Width and hStart are equal, so the truncation to 489 is checked on a size and on a start;
    // vertically the unit is the last of three rows.
    link.unitArea = {833, 1, 833, 2};
    MosaicWindows result;
    ASSERT_TRUE(CalculateWindows(link, result));
    // 1 / 3 × 1080 = 360 and 2 / 3 × 1080 = 720.
    EXPECT_EQ(Values(result.input), (std::array<int, 4>{489, 360, 489, 720}));
}

// One zero dimension is enough for a false result and an input window of zeros, even along the
// axis that could be divided. The output window is still filled, as it needs no wall size.
TEST(MosaicCalculation, WallWithoutWidthOrHeightIsNeverDividedBy) {
    for (std::array<int, 2> wall : {std::array<int, 2>{0, 1080}, {3840, 0}, {0, 0}}) {
        Record link;
        link.ledTotalWidth = wall[0];
        link.ledTotalHeight = wall[1];
        MosaicWindows result;
        EXPECT_FALSE(CalculateWindows(link, result)) << wall[0] << "x" << wall[1];
        EXPECT_EQ(Values(result.input), (std::array<int, 4>{0, 0, 0, 0}));
        EXPECT_EQ(Values(result.output), (std::array<int, 4>{1920, 1080, 0, 0}));
    }
}

struct WallCase {
    const char* name;
    int appMode;
    int width;
    int height;
    bool fits;
};

void PrintTo(const WallCase& c, std::ostream* os) {
    *os << c.name;
}

class MosaicWallLimits : public ::testing::TestWithParam<WallCase> {};

// The upper limit is the active output size times the outputs of the mode, which is its index plus
// one: 1440 × 2 = 2880, × 3 = 4320, × 4 = 5760. It applies to width and height separately, and 64
// is the least for each.
TEST_P(MosaicWallLimits, FromSixtyFourToTheOutputsTogether) {
    const WallCase& c = GetParam();
    // A 1440 x 1440 output: canvas 1520 x 1472.
    Record link(c.appMode);
    link.outputCanvasWidth = 1520;
    link.outputCanvasHeight = 1472;
    EXPECT_EQ(LedTotalFits(c.width, c.height, link, c.appMode), c.fits);
}

INSTANTIATE_TEST_SUITE_P(Cases, MosaicWallLimits,
                         ::testing::Values(WallCase{"TwoOutputsAtMost", 1, 2880, 2880, true},
                                           WallCase{"TwoOutputsWidthPast", 1, 2881, 2880, false},
                                           WallCase{"TwoOutputsHeightPast", 1, 2880, 2881, false},
                                           WallCase{"Smallest", 1, 64, 64, true},
                                           WallCase{"WidthBelow", 1, 63, 1000, false},
                                           WallCase{"HeightBelow", 1, 1000, 63, false},
                                           WallCase{"ThreeOutputs", 2, 4320, 4320, true},
                                           WallCase{"ThreeOutputsPast", 2, 4321, 100, false},
                                           WallCase{"FourOutputs", 3, 5760, 5760, true},
                                           WallCase{"HugeNumber", 3, INT_MAX, INT_MAX, false}),
                         [](const ::testing::TestParamInfo<WallCase>& info) {
                             return std::string(info.param.name);
                         });

struct WindowCase {
    const char* name;
    EnteredWindow window;
    bool fits;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class MosaicUnitLimits : public ::testing::TestWithParam<WindowCase> {};

// The size may not exceed one active output, and start plus size may not pass the wall: 1921 +
// 1920 = 3841 is one past 3840, and 541 + 540 = 1081 one past 1080. An empty window on the far
// corner passes. A start of INT_MAX has to be refused although start plus size does not fit an
// int.
TEST_P(MosaicUnitLimits, InsideOneOutputAndOnTheWall) {
    const WindowCase& c = GetParam();
    EXPECT_EQ(UnitAreaFits(c.window, Record()), c.fits);
}

// Wall 3840 x 1080, active output 1920 x 1080.
INSTANTIATE_TEST_SUITE_P(
    Cases, MosaicUnitLimits,
    ::testing::Values(WindowCase{"RightHalf", {1920, 1080, 1920, 0}, true},
                      WindowCase{"PastTheWallRight", {1920, 1080, 1921, 0}, false},
                      WindowCase{"PastTheWallBottom", {1920, 540, 0, 541}, false},
                      WindowCase{"WiderThanAnOutput", {1921, 1080, 0, 0}, false},
                      WindowCase{"TallerThanAnOutput", {1920, 1081, 0, 0}, false},
                      WindowCase{"NegativeStart", {100, 100, -1, 0}, false},
                      WindowCase{"NegativeWidth", {-1, 100, 0, 0}, false},
                      WindowCase{"EmptyAtTheCorner", {0, 0, 3840, 1080}, true},
                      WindowCase{"StartThatWouldWrap", {1920, 1080, INT_MAX, 0}, false}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

class MosaicInputLimits : public ::testing::TestWithParam<WindowCase> {};

// The end is measured from the stored start: 32 + 32 + 1936 = 2000 fits, and an entered start of
// 33 is one past. The size also has a limit of its own, the canvas less 64 columns and 16 rows: a
// height of 1097 is refused though 0 + 8 + 1097 = 1105 lies inside 1112.
TEST_P(MosaicInputLimits, InsideTheInputCanvas) {
    const WindowCase& c = GetParam();
    EXPECT_EQ(InputWindowFits(c.window, Record()), c.fits);
}

// Input canvas 2000 x 1112; stored starts are the entered ones plus 32 and 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, MosaicInputLimits,
    ::testing::Values(WindowCase{"StartsAtTheOffsets", {1920, 1080, -32, -8}, true},
                      WindowCase{"HStartBelow", {1920, 1080, -33, -8}, false},
                      WindowCase{"VStartBelow", {1920, 1080, -32, -9}, false},
                      WindowCase{"WidestEndsAtTheEdge", {1936, 1080, 32, 0}, true},
                      WindowCase{"WidestOnePast", {1936, 1080, 33, 0}, false},
                      WindowCase{"TallestEndsAtTheEdge", {1920, 1096, 0, 8}, true},
                      WindowCase{"TooTall", {1920, 1097, 0, 0}, false},
                      WindowCase{"SumThatWouldWrap", {1000, 100, INT_MAX - 10, 0}, false}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// Sizes stop at 1520 - 64 = 1456 and 1472 - 16 = 1456. The last check gives the input window a
// height that only the output canvas could hold, so it fails if the two canvases are mixed up.
TEST(MosaicCalculation, OutputWindowsMeasureAgainstTheOutputCanvas) {
    Record link;
    link.outputCanvasWidth = 1520;
    link.outputCanvasHeight = 1472;
    EXPECT_TRUE(OutputWindowFits({1456, 1456, -32, -8}, link));
    EXPECT_FALSE(OutputWindowFits({1457, 1456, -32, -8}, link));
    EXPECT_FALSE(InputWindowFits({1920, 1456, -32, -8}, link));
}

// Four outputs lie in a row for each memory, and both indexes count from 0: 2 × 4 + 3 = 11.
TEST(MosaicCalculation, SlotOfTheOutputInTheMemory) {
    Record link;
    link.presetIndex = 2;
    link.windowIndex = 3;
    EXPECT_EQ(MosaicSlot(link), 11);
}

}  // namespace
