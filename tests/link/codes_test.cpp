/*
 * Checks the translation between the processor's numeric codes and the text or list positions
 * shown for them. Unknown text and positions give -1, while unknown codes give empty text.
 */
#include <gtest/gtest.h>

#include <string>

#include "codes.h"

namespace {

TEST(LinkCodesTest, InputNamesInAnyCaseOrAsCodes) {
    // A lone digit from 0 to 5 counts as a code, and a name must match as a whole, so "HDMI2"
    // fails.
    const struct {
        const char* text;
        int code;
    } cases[] = {{"SDI", 0}, {"hdmi", 1},   {"Dvi", 2}, {"VGA", 3},   {"v2", 4},
                 {"V1", 5},  {"0", 0},      {"5", 5},   {"6", -1},    {"-1", -1},
                 {"", -1},   {"HDMI2", -1}, {"12", -1}, {nullptr, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInputName(c.text), c.code) << (c.text ? c.text : "(null)");
    }
}

// The list skips code 4.
TEST(LinkCodesTest, ResolutionListPositions) {
    const int codes[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};
    // Up to position 3 both numbers agree; from position 4 on the code is one higher, so position
    // 11 is code 12.
    for (int position = 0; position < 12; ++position) {
        EXPECT_EQ(ResolutionCodeFromListPosition(position), codes[position]) << position;
        EXPECT_EQ(ListPositionFromResolutionCode(codes[position]), position) << position;
    }
    EXPECT_EQ(ListPositionFromResolutionCode(4), -1);
    EXPECT_EQ(ListPositionFromResolutionCode(13), -1);
    EXPECT_EQ(ResolutionCodeFromListPosition(12), -1);
    EXPECT_EQ(ResolutionCodeFromListPosition(-1), -1);
}

// Values from the processor may lie outside the tables.
TEST(LinkCodesTest, LookupsOutsideTheTablesGiveEmptyText) {
    EXPECT_STREQ(InputName(3), "VGA");
    // One past the last input code, 5.
    EXPECT_STREQ(InputName(6), "");
    EXPECT_STREQ(InputName(-1), "");
    EXPECT_STREQ(ResolutionText(6), "1920x1080_60Hz");
    EXPECT_STREQ(ResolutionText(4), "");
    EXPECT_STREQ(ResolutionText(13), "");
    EXPECT_STREQ(AppModeName(0), "App.M1(Switcher)");
    EXPECT_STREQ(AppModeName(5), "App.M6(3 Images)");
    EXPECT_STREQ(AppModeName(6), "");
}

}  // namespace
