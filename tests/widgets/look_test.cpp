#include <gtest/gtest.h>

#include "focus_mark.h"
#include "look.h"
#include "round_button.h"
#include "theme_colours.h"

namespace {

// The seed's colours stay the default look; the high-contrast look lifts the latched ring to
// 3:1 against the page and the disabled caption to 4.5:1 on its face.
TEST(HighContrastLook, LatchedRingAndDisabledCaptionReachTheirContrast) {
    {
        CRoundButtonStyle style;
        CRoundButton button(&style, QStringLiteral("HDMI"));
        EXPECT_EQ(style.colours[CRoundButtonStyle::kLatched].ring, qRgb(0, 255, 0));
        EXPECT_EQ(button.textColors[CRoundButtonStyle::kDisabled], qRgb(128, 128, 128));
    }
    SetHighContrastLook(true);
    {
        CRoundButtonStyle style;
        CRoundButton button(&style, QStringLiteral("HDMI"));
        EXPECT_GE(
            ContrastRatio(style.colours[CRoundButtonStyle::kLatched].ring, theme::kButtonFaceRgb),
            3.0);
        EXPECT_GE(ContrastRatio(button.textColors[CRoundButtonStyle::kDisabled],
                                style.colours[CRoundButtonStyle::kDisabled].face),
                  4.5);
    }
    SetHighContrastLook(false);
}

}  // namespace
