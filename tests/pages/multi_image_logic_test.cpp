// The Multi-image page's rules that need no widgets: the pairing rule, the layer order and
// the window limits of a tile edit.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "multi_image/image_layers.h"
#include "multi_image/image_windows.h"
#include "multi_image/source_locks.h"
#include "processor_link.h"

namespace {

constexpr int SDI = 0, HDMI = 1, DVI = 2, VGA = 3, V2 = 4, V1 = 5;

SourceEnables AllEnabled() {
    SourceEnables enabled;
    for (auto& row : enabled) {
        row.fill(true);
    }
    return enabled;
}

// The disabled inputs of one image, as a string such as "V2 HDMI".
std::string Disabled(const SourceEnables& enabled, int image) {
    static const char* const names[] = {"SDI", "HDMI", "DVI", "VGA", "V2", "V1"};
    std::string text;
    for (int code : {V1, V2, VGA, DVI, HDMI, SDI}) {
        if (!enabled[static_cast<size_t>(image)][static_cast<size_t>(code)]) {
            text += text.empty() ? names[code] : std::string(" ") + names[code];
        }
    }
    return text;
}

TEST(OverlapSourceRules, EachInputLocksThePartnerByTheTable) {
    const struct {
        int input;
        const char* partnerDisabled;
    } cases[] = {{V1, "V2 VGA SDI"},    {V2, "V1 VGA SDI"}, {DVI, "VGA HDMI SDI"},
                 {HDMI, "VGA DVI SDI"}, {VGA, "VGA SDI"},   {SDI, "VGA SDI"}};
    for (const auto& c : cases) {
        for (int image = 0; image < 4; ++image) {
            SourceEnables enabled{};  // everything disabled: the rule says what it enables
            int inputs[4] = {SDI, SDI, SDI, SDI};
            inputs[image] = c.input;
            ApplySourceLock(image, inputs, enabled);
            const int partner = image ^ 1;
            // VGA and SDI of the partner are never touched.
            EXPECT_EQ(Disabled(enabled, partner), c.partnerDisabled) << c.input << " on " << image;
            if (c.input == VGA || c.input == SDI) {
                EXPECT_EQ(Disabled(enabled, image), "VGA SDI") << "own buttons freed";
            } else {
                EXPECT_EQ(Disabled(enabled, image), "V1 V2 VGA DVI HDMI SDI") << "own unchanged";
            }
        }
    }
}

TEST(OverlapSourceRules, ImageOneOnV1ThenVga) {
    SourceEnables enabled = AllEnabled();
    int inputs[4] = {V1, VGA, SDI, SDI};
    ApplySourceLock(0, inputs, enabled);
    EXPECT_EQ(Disabled(enabled, 1), "V2");
    EXPECT_EQ(Disabled(enabled, 0), "");
    inputs[0] = VGA;
    ApplySourceLock(0, inputs, enabled);
    EXPECT_EQ(Disabled(enabled, 1), "");
    // Image 2 on V1 blocks image 1's V2; VGA on image 1 must not free it.
    inputs[1] = V1;
    ApplySourceLock(1, inputs, enabled);
    EXPECT_EQ(Disabled(enabled, 0), "V2");
    ApplySourceLock(0, inputs, enabled);
    EXPECT_EQ(Disabled(enabled, 0), "V2");
    EXPECT_EQ(Disabled(enabled, 1), "");
    // The other pair is not concerned.
    EXPECT_EQ(Disabled(enabled, 2), "");
    EXPECT_EQ(Disabled(enabled, 3), "");
}

TEST(OverlapSourceRules, AllLocksAfterAReadBack) {
    SourceEnables enabled = AllEnabled();
    const int inputs[4] = {DVI, HDMI, V2, SDI};
    ApplyAllSourceLocks(inputs, enabled);
    EXPECT_EQ(Disabled(enabled, 0), "DVI");
    EXPECT_EQ(Disabled(enabled, 1), "HDMI");
    EXPECT_EQ(Disabled(enabled, 2), "");
    EXPECT_EQ(Disabled(enabled, 3), "V1");
    // VGA and SDI change nothing: a button disabled before stays so.
    enabled[0][V2] = false;
    const int free[4] = {VGA, SDI, VGA, 9};
    ApplyAllSourceLocks(free, enabled);
    EXPECT_EQ(Disabled(enabled, 0), "V2 DVI");
    EXPECT_EQ(Disabled(enabled, 3), "V1");
}

struct LayerState {
    int appMode;
    std::array<int, 4> windowLayer;
    int layerOrder;
};

void SetLayers(ProcessorLink& link, const LayerState& state) {
    link.appMode = state.appMode;
    for (int i = 0; i < 4; ++i) {
        link.windowLayer[i] = state.windowLayer[static_cast<size_t>(i)];
    }
    link.layerOrder = state.layerOrder;
}

TEST(OverlapLayerRules, RaisingAnImage) {
    const struct {
        const char* name;
        LayerState before;
        int image;
        const char* textBefore;
        const char* textAfter;
        int codeAfter;
    } cases[] = {
        {"four images, IMG3", LayerState{4, {0, 1, 2, 3}, 0}, 2, "4->3->2->1", "3->4->2->1", 6},
        {"four images, top again", LayerState{4, {0, 1, 2, 3}, 0}, 3, "4->3->2->1", "4->3->2->1",
         0},
        {"four images, bottom", LayerState{4, {3, 2, 1, 0}, 18}, 3, "1->2->3->4", "4->1->2->3", 5},
        {"three images, IMG2", LayerState{5, {0, 1, 2, 3}, 4}, 1, "1->2->3", "2->1->3", 3},
        {"three images, bottom", LayerState{5, {0, 1, 2, 3}, 4}, 2, "1->2->3", "3->1->2", 1},
        // Already on top: nothing changes, the code not even recomputed.
        {"three images, IMG1 on top", LayerState{5, {0, 1, 2, 3}, 17}, 0, "1->2->3", "1->2->3", 17},
        // An order that the read-back never set: the image is not in it.
        {"no valid order", LayerState{4, {0, 0, 0, 0}, 3}, 2, "1->1->1->1", "1->1->1->1", 3},
    };
    for (const auto& c : cases) {
        ProcessorLink link;
        SetLayers(link, c.before);
        EXPECT_EQ(LayerText(link), QString::fromLatin1(c.textBefore)) << c.name;
        RaiseImage(link, c.image);
        EXPECT_EQ(LayerText(link), QString::fromLatin1(c.textAfter)) << c.name;
        EXPECT_EQ(link.layerOrder, c.codeAfter) << c.name;
    }
}

TEST(OverlapLayerRules, EncodeKeepsTheCodeWithoutAMatch) {
    ProcessorLink three;
    SetLayers(three, {5, {0, 1, 2, 2}, 2});  // entry 3 must be 3
    EncodeLayerOrder(three);
    EXPECT_EQ(three.layerOrder, 2);
    ProcessorLink four;
    SetLayers(four, {4, {1, 0, 3, 2}, 0});
    EncodeLayerOrder(four);
    EXPECT_EQ(four.layerOrder, 7);
}

TEST(OverlapWindowRules, TileEditsAreCutToTheProcessorsLimits) {
    const struct {
        WindowRect window, expected;
        bool cut;
    } cases[] = {
        {{1936, 1096, 32, 8}, {1936, 1096, 32, 8}, false},
        {{1940, 1096, 32, 8}, {1936, 1096, 32, 8}, true},
        {{100, 1100, 32, 8}, {100, 1096, 32, 8}, true},
        {{2000, 1112, 0, 0}, {1936, 1096, 0, 0}, true},
    };
    for (const auto& c : cases) {
        WindowRect window = c.window;
        EXPECT_EQ(ClampImageWindow(window, 2000, 1112), c.cut);
        EXPECT_EQ(window.width, c.expected.width);
        EXPECT_EQ(window.height, c.expected.height);
        EXPECT_EQ(window.hStart, c.expected.hStart) << "starts are not checked here";
    }
}

TEST(OverlapWindowRules, EachImageOfTheCurrentMemory) {
    ProcessorLink link;
    link.presetIndex = 2;
    ImageWindow(link, 3).width = 640;
    EXPECT_EQ(link.outputWindow[11].width, 640);
}

}  // namespace
