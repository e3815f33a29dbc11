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

// Calls the rule functions directly on plain arrays and a bare ProcessorLink, so no simulator or
// page is needed. The source rules work out which inputs an image may not choose from what its
// partner uses. The layer rules turn the order in link into text, move an image to the top and
// encode the result as a number. The window rules cut a size to its limits and find the slot of an
// image in the current memory.
constexpr int SDI = 0, HDMI = 1, DVI = 2, VGA = 3, V2 = 4, V1 = 5;

// The disabled inputs of one image, as a string such as "V2 HDMI".
std::string Disabled(const SourceEnables& enabled, int image) {
    // Indexed by input code, so the names must stay in the order of the constants. The loop below
    // has its own order, V1 first, and that fixes the order within the expected strings.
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
    } cases[] = {{V1, "V2"}, {V2, "V1"}, {DVI, "HDMI"}, {HDMI, "DVI"},
                 {VGA, ""},  {SDI, ""},  {9, ""}};  // a code outside the table blocks nothing
    for (const auto& c : cases) {
        for (int image = 0; image < 4; ++image) {
            int inputs[4] = {SDI, SDI, SDI, SDI};
            inputs[image] = c.input;
            const SourceEnables enabled = SourceEnablesFor(inputs, 4);
            // Flipping the lowest bit gives the partner: images 0 and 1 form a pair, as do 2 and
            // 3. V1 on image 2 therefore disables V2 on image 3 and nothing elsewhere.
            EXPECT_EQ(Disabled(enabled, image ^ 1), c.partnerDisabled)
                << c.input << " on " << image;
            EXPECT_EQ(Disabled(enabled, image), "") << c.input << " on " << image;
            // The other pair is not concerned.
            EXPECT_EQ(Disabled(enabled, image ^ 2), "");
            EXPECT_EQ(Disabled(enabled, image ^ 3), "");
        }
    }
}

TEST(OverlapSourceRules, OnlyTheInputsInUseNowAndOnlyAmongTheShownImages) {
    const struct {
        std::array<int, 4> inputs;
        int imageCount;
        std::array<const char*, 4> disabled;
    } cases[] = {
        {{DVI, HDMI, V2, SDI}, 4, {"DVI", "HDMI", "", "V1"}},
        {{V1, V2, V2, V1}, 4, {"V1", "V2", "V2", "V1"}},
        // After image 1 went from V1 to VGA nothing of the old lock remains.
        {{VGA, V1, SDI, SDI}, 4, {"V2", "", "", ""}},
        // App. Mode 6: the hidden image 4 blocks nothing of image 3.
        {{SDI, SDI, SDI, V1}, 3, {"", "", "", ""}},
        {{SDI, SDI, V1, V1}, 3, {"", "", "", "V2"}},
    };
    for (const auto& c : cases) {
        // What is disabled depends on the partner's input, not on the image's own. With DVI and
        // HDMI on images 0 and 1, image 0 loses DVI and image 1 loses HDMI, the very inputs they
        // are using. With a count of 3, image 3 blocks nothing but can still be blocked by image
        // 2.
        const SourceEnables enabled = SourceEnablesFor(c.inputs.data(), c.imageCount);
        for (int image = 0; image < 4; ++image) {
            EXPECT_EQ(Disabled(enabled, image), c.disabled[static_cast<size_t>(image)])
                << "image " << image << " of " << c.imageCount << ", inputs " << c.inputs[0]
                << c.inputs[1] << c.inputs[2] << c.inputs[3];
        }
    }
}

struct LayerState {
    int appMode;
    // Holds image indices counted from 0. App. mode 4 lists them bottom first, so {0, 1, 2, 3}
    // reads "4->3->2->1"; mode 5 lists them top first, and the same array reads "1->2->3".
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
        // The raised image goes to the top and those that were above it move down one place:
        // 1->2->3->4 with image index 3 becomes 4->1->2->3. Code 17 staying put shows that nothing
        // is encoded for an image already on top, as 1->2->3 would otherwise give 4.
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
    // Read from the last entry, {1, 0, 3, 2} is 3->4->1->2, code 7. The starting code 0 differs,
    // so the result must have been computed.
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
        // Changes the window in place and returns whether it had to cut. On a 2000 x 1112 area the
        // limits are 1936 and 1096, and a size equal to its limit passes uncut.
        EXPECT_EQ(ClampImageWindow(window, 2000, 1112), c.cut);
        EXPECT_EQ(window.width, c.expected.width);
        EXPECT_EQ(window.height, c.expected.height);
        EXPECT_EQ(window.hStart, c.expected.hStart) << "starts are not checked here";
    }
}

TEST(OverlapWindowRules, EachImageOfTheCurrentMemory) {
    ProcessorLink link;
    link.presetIndex = 2;
    // The slot is memory index 2 * 4 + image index 3 = 11. The function returns a reference, so
    // the write lands in link itself.
    ImageWindow(link, 3).width = 640;
    EXPECT_EQ(link.outputWindow[11].width, 640);
}

}  // namespace
