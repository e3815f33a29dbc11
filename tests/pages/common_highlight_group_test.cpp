// Highlight groups of round buttons and the input row.

#include <gtest/gtest.h>

#include <QWidget>

#include "common/highlight_group.h"
#include "common/page_buttons.h"
#include "round_button.h"

namespace {

// Checks that a group of round buttons latches the right ones, with the input row as its example.
// LatchedOf turns the state of a group into a rising list of indices, so a button that wrongly
// stays latched shows up as an extra entry. Buttons are addressed by input code, while
// kInputRowOrder separately gives their order on screen.
std::vector<int> LatchedOf(const CHighlightGroup& group) {
    std::vector<int> latched;
    for (int i = 0; i < group.Size(); ++i) {
        if (group.At(i)->latched()) {
            latched.push_back(i);
        }
    }
    return latched;
}

TEST(CommonHighlightGroup, LatchesOneAndNoneForValuesOutsideTheGroup) {
    QWidget page;
    CRoundButtonStyle style;
    CHighlightGroup group = CreateInputRow(style, &page);
    ASSERT_EQ(group.Size(), 6);

    group.Latch(3);
    EXPECT_EQ(LatchedOf(group), std::vector<int>{3});
    group.AlsoLatch(5);
    EXPECT_EQ(LatchedOf(group), (std::vector<int>{3, 5}));
    // Latch replaces the whole selection, so both 3 and 5 must be released, not just the one
    // latched last.
    group.Latch(1);
    EXPECT_EQ(LatchedOf(group), std::vector<int>{1});
    // Covers the values just past either end and one far outside. Each clears the group and does
    // not keep the previous button.
    for (int outside : {-1, 6, 15}) {
        group.Latch(outside);
        EXPECT_TRUE(LatchedOf(group).empty()) << outside;
    }
    // Valid indices are 0 to 5; one past the end gives null, which a caller must check before
    // using the button.
    EXPECT_EQ(group.At(6), nullptr);
}

TEST(CommonHighlightGroup, InputRowIsIndexedByInputCode) {
    QWidget page;
    CRoundButtonStyle style;
    CHighlightGroup row = CreateInputRow(style, &page);
    const char* const names[6] = {"SDI", "HDMI", "DVI", "VGA", "V2", "V1"};
    for (int code = 0; code < 6; ++code) {
        EXPECT_EQ(row.At(code)->text(), QString::fromLatin1(names[code]));
    }
    EXPECT_EQ(InputCaption(9), QString());
    // Shown left to right as V1, V2, VGA, DVI, HDMI, SDI.
    EXPECT_EQ(row.At(kInputRowOrder[0])->text(), QStringLiteral("V1"));
    EXPECT_EQ(row.At(kInputRowOrder[5])->text(), QStringLiteral("SDI"));
}

TEST(CommonHighlightGroup, ShowsHidesEnablesTheWholeGroup) {
    QWidget page;
    CRoundButtonStyle style;
    CHighlightGroup row = CreateInputRow(style, &page);
    row.SetVisible(false);
    row.SetEnabled(false);
    for (int i = 0; i < row.Size(); ++i) {
        EXPECT_TRUE(row.At(i)->isHidden());
        EXPECT_FALSE(row.At(i)->isEnabled());
    }
}

}  // namespace
