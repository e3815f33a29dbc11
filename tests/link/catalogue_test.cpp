/*
 * Pins down the command table, the byte layout of each command, the waits that follow it and the
 * App. Mode helpers, all by plain function calls with no link, simulator or clock. A command is
 * looked up by its code, its entry is passed to CommandBytes together with the values to send, and
 * CommandWaitMs works out the wait from code, values, App. Mode and transition time. The tests
 * walk tables of cases and print a name or number with a mismatch, so one run shows which rows are
 * off.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalogue.h"
#include "codes.h"
#include "modes.h"

namespace {

// Every command of the processor with its fixed wait after the 200 ms pause.
TEST(LinkCatalogueTest, EveryCommandWithItsFixedWait) {
    const struct {
        uint8_t code;
        const char* name;
        int waitMs;
    } expected[] = {
        {0x00, "SetSwitchMode", 2000},
        {0x01, "SelectInput", 5000},
        {0x02, "Take", 2000},
        {0x03, "SetTransition", 0},
        {0x04, "SetPip", 8000},
        {0x05, "SetLayerInput", 5000},
        {0x06, "SetTopLayer", 0},
        {0x07, "SetImageInput", 5000},
        {0x08, "SetBrightness", 0},
        {0x09, "SetContrast", 0},
        {0x0A, "SetColour", 0},
        {0x0B, "SetOutputBrightness", 0},
        {0x0E, "SetMainLayerWindow", 0},
        {0x0F, "SetPipLayerWindow", 0},
        {0x10, "SelectPreset", 0},
        {0x11, "SelectOutput", 0},
        {0x12, "SetInputWindow", 0},
        {0x13, "SetOutputWindow", 0},
        {0x14, "SetLedTotalSize", 0},
        {0x15, "SetUnitArea", 0},
        {0x16, "AutoCalculate", 0},
        {0x17, "VgaAutoAdjust", 60000},
        {0x18, "ResetDevice", 30000},
        {0x19, "SetLanguage", 0},
        {0x1A, "SetResolutionAndMode", 30000},
        {0x1B, "SetOut4Resolution", 0},
        {0x1C, "SetWindowBorder", 0},
        {0x1D, "SetLayerBorder", 0},
        {0xFE, "ReadState", 0},
    };
    // Equal sizes together with a successful lookup of each distinct code below mean the catalogue
    // holds nothing beyond this list. A new command therefore fails here until it gets a row.
    ASSERT_EQ(CommandCatalogue().size(), std::size(expected));
    for (const auto& e : expected) {
        const CommandSpec* command = FindCommand(e.code);
        // Has to stop the test, as the pointer is dereferenced right after.
        ASSERT_NE(command, nullptr) << e.name;
        EXPECT_STREQ(command->name, e.name);
        // This is the wait by code alone. SetSwitchMode has 2000 here although WaitRules expects 0
        // for the value 0, and SelectPreset has 0 here although a recall waits at least 500.
        EXPECT_EQ(FixedWaitMs(e.code), e.waitMs) << e.name;
        // No command carries more than the nine parameter bytes of a frame.
        EXPECT_LE(CommandBytes(*command, {}).size(), 10u) << e.name;
        EXPECT_EQ(CommandBytes(*command, {}).front(), e.code) << e.name;
    }
    // The codes lie in the gap between 0x0B and 0x0E and just past 0x1D and 0xFE. They are held as
    // int so that a failure prints a number and not a character.
    for (int code : {0x0C, 0x0D, 0x1E, 0xFF}) {
        EXPECT_EQ(FindCommand(static_cast<uint8_t>(code)), nullptr) << code;
        EXPECT_EQ(FixedWaitMs(static_cast<uint8_t>(code)), 0) << code;
    }
}

TEST(LinkCatalogueTest, LayoutsPlaceTheValues) {
    // Sixteen-bit values go out high byte first and in another order than they are passed.
    // SetOutputWindow takes index, width, height, hStart, vStart but sends hStart 100 as 00 64,
    // width 1920 as 07 80, vStart 40 as 00 28 and height 1080 as 04 38. Larger values keep their
    // low 16 bits, so 0x12345 becomes 23 45 and -1 becomes FF FF.
    const struct {
        uint8_t code;
        std::vector<int> values;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {kCmdSetOutputBrightness, {20}, {0x0B, 20}},
        {kCmdSetBrightness, {75}, {0x08, 0, 75}},
        {kCmdSetLayerInput, {1, 5}, {0x05, 1, 5}},
        {kCmdSetTransition, {2, 3}, {0x03, 0, 2, 3}},
        {kCmdSetOutputWindow,
         {2, 1920, 1080, 100, 40},
         {0x13, 2, 0x00, 0x64, 0x07, 0x80, 0x00, 0x28, 0x04, 0x38}},
        {kCmdSetUnitArea, {1920, 1080, 32, 8}, {0x15, 0, 0, 32, 0x07, 0x80, 0, 8, 0x04, 0x38}},
        {kCmdSetLedTotalSize, {0x12345, -1}, {0x14, 0, 0x23, 0x45, 0xFF, 0xFF}},
        {kCmdSetWindowBorder, {1, 1, 255, 0, 0, 3}, {0x1C, 1, 1, 255, 0, 0, 3}},
        {kCmdReadState, {0x0A, 5}, {0xFE, 0x0A, 5}},
        {kCmdTake, {}, {0x02}},
        // Missing values count as 0.
        {kCmdSetLayerInput, {1}, {0x05, 1, 0}},
    };
    for (const auto& c : cases) {
        const CommandSpec* command = FindCommand(c.code);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(CommandBytes(*command, c.values), c.bytes) << command->name;
        // Keeps the cases themselves honest: a row may pass fewer values than the layout takes,
        // but not more.
        EXPECT_LE(static_cast<int>(c.values.size()), ParamCount(command->layout)) << command->name;
    }
}

// The waits that depend on the App. Mode, the transition time or the value sent.
TEST(LinkCatalogueTest, WaitRules) {
    // A recall costs 500 ms in the switcher and 1000 ms with several images, plus the transition
    // time in seconds, so three images at 2 s give 1000 + 2000 = 3000. In a mosaic it stays at 500
    // whatever the transition time. Raising an image costs the transition time alone.
    const struct {
        const char* name;
        uint8_t code;
        std::vector<int> values;
        int appMode, transitionTime, waitMs;
    } cases[] = {
        {"preselect mode", kCmdSetSwitchMode, {1}, 0, 0, 2000},
        {"one-key mode", kCmdSetSwitchMode, {0}, 0, 0, 0},
        {"top layer, no transition", kCmdSetTopLayer, {1}, 0, 0, 0},
        {"top layer, 2 s", kCmdSetTopLayer, {1}, 0, 2, 2000},
        {"recall in the switcher", kCmdSelectPreset, {2}, 0, 0, 500},
        {"recall in the switcher, 1 s", kCmdSelectPreset, {2}, 0, 1, 1500},
        {"recall in the switcher, 2 s", kCmdSelectPreset, {2}, 0, 2, 2500},
        {"recall in a mosaic", kCmdSelectPreset, {3}, 2, 2, 500},
        {"recall with 4 images", kCmdSelectPreset, {0}, 4, 0, 1000},
        {"recall with 3 images, 2 s", kCmdSelectPreset, {0}, 5, 2, 3000},
        {"output of a mosaic", kCmdSelectOutput, {1}, 1, 2, 500},
        {"image raise, no transition", kCmdSelectOutput, {1}, 4, 0, 0},
        {"image raise, 1 s", kCmdSelectOutput, {3}, 4, 1, 1000},
        {"OUT4 of three images raises nothing", kCmdSelectOutput, {3}, 5, 2, 0},
        {"image raise with 3 images", kCmdSelectOutput, {2}, 5, 2, 2000},
        {"output select in the switcher", kCmdSelectOutput, {0}, 0, 2, 0},
        {"fixed waits ignore the mode", kCmdSelectInput, {1}, 3, 2, 5000},
        {"no wait", kCmdSetBrightness, {50}, 4, 2, 0},
        {"unknown code", 0x0C, {}, 0, 2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandWaitMs(c.code, c.values, c.appMode, c.transitionTime), c.waitMs) << c.name;
    }
    EXPECT_EQ(PresetRecallWaitMs(kSwitcherMode, 1), 1500);
    // The transition time comes before the output number here: output 3 lies past images 0 to 2,
    // so the 1 s is not charged.
    EXPECT_EQ(OutputSelectWaitMs(kThreeImageMode, 1, 3), 0);
    EXPECT_EQ(SwitchModeWaitMs(1), 2000);
    EXPECT_EQ(TopLayerWaitMs(1), 1000);
}

TEST(LinkModesTest, AppModePredicates) {
    // The last two rows are modes just outside 0 to 5. They belong to no group and have no images
    // or outputs, yet still allow the fixed OUT4, which is refused only in modes 3 and 4.
    const struct {
        int appMode;
        bool switcher, mosaic, multiImage;
        int images, outputs;
        bool out4Fixed;
    } cases[] = {
        {0, true, false, false, 0, 0, true},   {1, false, true, false, 0, 2, true},
        {2, false, true, false, 0, 3, true},   {3, false, true, false, 0, 4, false},
        {4, false, false, true, 4, 0, false},  {5, false, false, true, 3, 0, true},
        {-1, false, false, false, 0, 0, true}, {6, false, false, false, 0, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSwitcherMode(c.appMode), c.switcher) << c.appMode;
        EXPECT_EQ(IsMosaicMode(c.appMode), c.mosaic) << c.appMode;
        EXPECT_EQ(IsMultiImageMode(c.appMode), c.multiImage) << c.appMode;
        EXPECT_EQ(ImageCount(c.appMode), c.images) << c.appMode;
        EXPECT_EQ(MosaicOutputCount(c.appMode), c.outputs) << c.appMode;
        EXPECT_EQ(Out4FixedAllowed(c.appMode), c.out4Fixed) << c.appMode;
    }
}

TEST(LinkModesTest, WipesOnlyAtTheUsualTimings) {
    std::set<int> without;
    for (int resolution = 0; resolution < kResolutionCount; ++resolution) {
        if (!WipesAvailable(resolution)) {
            without.insert(resolution);
        }
    }
    // Comparing whole sets catches a resolution that wrongly loses its wipes as well as one that
    // wrongly keeps them.
    EXPECT_EQ(without, (std::set<int>{7, 8, 9, 10, 12}));
}

}  // namespace
