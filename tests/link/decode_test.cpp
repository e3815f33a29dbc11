/*
 * Feeds hand-made 13-byte replies to the decoders and checks which fields of a ProcessorLink they
 * fill, without any transport. Several decoders depend on what the link already holds: presetIndex
 * and windowIndex choose the entry a window goes to, and appMode decides how a layer order is
 * read. The tests set those fields before decoding, just as a read-back needs the status before
 * the windows. Many cases start from values the reply cannot produce, so a field left alone can be
 * told from one that was written.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "decode.h"
#include "processor_link.h"
#include "readback.h"

namespace {

using Reply = std::array<uint8_t, 13>;

// A reply with the given bytes at the given positions, markers set.
Reply MakeReply(uint8_t subCode, std::initializer_list<std::pair<int, int>> bytes) {
    // Positions count from the start of the frame, so the payload is 4 to 11. Whatever is not
    // named stays 0, and values are cut to one byte.
    Reply r{};
    r[0] = 0x90;
    r[3] = subCode;
    r[12] = 0x90;
    for (const auto& [at, value] : bytes) {
        r[at] = static_cast<uint8_t>(value);
    }
    return r;
}

// The reply is followed by the full set of expected fields. The zeros matter too: they show that a
// bit does not leak into a neighbouring field.
struct StatusCase {
    const char* name;
    Reply reply;
    int language, switchMode, pipEnabled, presetIndex, windowIndex;
    std::array<int, 4> inputs;
    int resolution, transitionTime, out4Mode, transitionEffect, appMode;
};

// Byte 11 packs several fields: language in bit 0, preset in bits 3 and 4, window in bits 5 and 6.
// So 0x79 gives language 1, preset 3 and window 3, and 0x30 gives preset 2 and window 1. Bytes 6
// and 7 hold two inputs each with the lower one in the low half, so 0x53 means input 3 for window
// 0 and input 5 for window 1. In byte 8 the time sits above bit 4: 0x5F >> 5 is 2.
const StatusCase kStatusCases[] = {
    {"Flags0x79", MakeReply(0, {{11, 0x79}}), 1, 0, 0, 3, 3, {0, 0, 0, 0}, 0, 0, 0, 0, 0},
    {"InputsVgaAndV1", MakeReply(0, {{6, 0x53}}), 0, 0, 0, 0, 0, {3, 5, 0, 0}, 0, 0, 0, 0, 0},
    {"UpperInputs", MakeReply(0, {{7, 0x21}}), 0, 0, 0, 0, 0, {0, 0, 1, 2}, 0, 0, 0, 0, 0},
    {"TakeModeWithPip", MakeReply(0, {{11, 0x06}}), 0, 1, 1, 0, 0, {0, 0, 0, 0}, 0, 0, 0, 0, 0},
    {"PresetAndWindowBits", MakeReply(0, {{11, 0x30}}), 0, 0, 0, 2, 1, {0, 0, 0, 0}, 0, 0, 0, 0, 0},
    // Bits 0..4 of r8 carry nothing.
    {"TransitionTime2", MakeReply(0, {{8, 0x5F}}), 0, 0, 0, 0, 0, {0, 0, 0, 0}, 0, 2, 0, 0, 0},
    {"EffectWipeAndOut4", MakeReply(0, {{9, 0x07}}), 0, 0, 0, 0, 0, {0, 0, 0, 0}, 0, 0, 1, 3, 0},
    {"ResolutionAndMode",
     MakeReply(0, {{5, 6}, {10, 4}}),
     0,
     0,
     0,
     0,
     0,
     {0, 0, 0, 0},
     6,
     0,
     0,
     0,
     4},
};

class StatusDecodeTest : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusDecodeTest, Fields) {
    const StatusCase& c = GetParam();
    ProcessorLink link;
    link.language = 1;  // the status always replaces it
    DecodeStatus(link, c.reply.data());
    EXPECT_EQ(link.language, c.language);
    EXPECT_EQ(link.switchMode, c.switchMode);
    EXPECT_EQ(link.pipEnabled, c.pipEnabled);
    EXPECT_EQ(link.presetIndex, c.presetIndex);
    EXPECT_EQ(link.windowIndex, c.windowIndex);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(link.windowInput[i], c.inputs[i]) << i;
    }
    EXPECT_EQ(link.resolution, c.resolution);
    EXPECT_EQ(link.transitionTime, c.transitionTime);
    EXPECT_EQ(link.out4Mode, c.out4Mode);
    EXPECT_EQ(link.transitionEffect, c.transitionEffect);
    EXPECT_EQ(link.appMode, c.appMode);
}

INSTANTIATE_TEST_SUITE_P(LinkStatusExamples, StatusDecodeTest, testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CanvasCase {
    int resolution, inputWidth, inputHeight, outputWidth, outputHeight;
};

class CanvasSizeTest : public testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasSizeTest, FollowsTheResolution) {
    const CanvasCase& c = GetParam();
    ProcessorLink link;
    // Sizes that no timing has, different for input and output, so that an unknown code visibly
    // leaves both alone.
    link.inputCanvasWidth = link.inputCanvasHeight = 7;
    link.outputCanvasWidth = link.outputCanvasHeight = 9;
    // The temporary reply lives until the end of this statement, so the pointer stays valid during
    // the call.
    DecodeStatus(link, MakeReply(0, {{5, c.resolution}}).data());
    EXPECT_EQ(link.inputCanvasWidth, c.inputWidth);
    EXPECT_EQ(link.inputCanvasHeight, c.inputHeight);
    EXPECT_EQ(link.outputCanvasWidth, c.outputWidth);
    EXPECT_EQ(link.outputCanvasHeight, c.outputHeight);
}

// Input and output sizes are separate because they differ for some codes: resolution 7 has 2000 by
// 1112 on the input side but 2640 by 848 on the output side.
INSTANTIATE_TEST_SUITE_P(
    LinkCanvasTable, CanvasSizeTest,
    testing::Values(CanvasCase{0, 1104, 800, 1104, 800}, CanvasCase{1, 2000, 1112, 1520, 1472},
                    CanvasCase{2, 1360, 1056, 1360, 1056}, CanvasCase{3, 2000, 1232, 2000, 1232},
                    CanvasCase{5, 2000, 1112, 2000, 1112}, CanvasCase{6, 2000, 1112, 2000, 1112},
                    CanvasCase{7, 2000, 1112, 2640, 848}, CanvasCase{8, 2000, 1112, 2960, 832},
                    CanvasCase{9, 2000, 1112, 3152, 752}, CanvasCase{10, 2000, 1112, 3680, 632},
                    CanvasCase{11, 1280, 1632, 1280, 1632}, CanvasCase{12, 2000, 1112, 1680, 1376},
                    // No timing: the sizes stay as they were.
                    CanvasCase{4, 7, 7, 9, 9}, CanvasCase{13, 7, 7, 9, 9},
                    CanvasCase{255, 7, 7, 9, 9}),
    [](const auto& info) { return "Resolution" + std::to_string(info.param.resolution); });

TEST(LinkWindowDecodeTest, OutputWindowCarriesTheLayerOrderInItsVStartByte) {
    ProcessorLink link;
    link.presetIndex = 1;
    link.windowIndex = 2;
    DecodeOutputWindow(link, MakeReply(0x0A, {{4, 0x00},
                                              {5, 0x64},
                                              {6, 0x07},
                                              {7, 0x80},
                                              {8, 0xA5},
                                              {9, 0x10},
                                              {10, 0x04},
                                              {11, 0x38}})
                                 .data());
    // Preset 1 and window 2 give entry 1 * 4 + 2 = 6. Byte 8 is shared: 0xA5 is 10100 101 in
    // binary, so its upper five bits are layer order 20 and its lower three bits, 5, join 0x10 to
    // make vStart 0x0510 = 1296.
    const WindowRect& w = link.outputWindow[6];
    EXPECT_EQ(w.hStart, 100);
    EXPECT_EQ(w.width, 1920);
    EXPECT_EQ(w.vStart, 1296);
    EXPECT_EQ(w.height, 1080);
    EXPECT_EQ(link.layerOrder, 20);
}

TEST(LinkWindowDecodeTest, InputWindowGoesToPresetTimesFourPlusWindow) {
    ProcessorLink link;
    link.presetIndex = 3;
    link.windowIndex = 1;
    DecodeInputWindow(link, MakeReply(9, {{4, 0x01},
                                          {5, 0x02},
                                          {6, 0x03},
                                          {7, 0x04},
                                          {8, 0x05},
                                          {9, 0x06},
                                          {10, 0x07},
                                          {11, 0x08}})
                                .data());
    // Entry 3 * 4 + 1 = 13. All eight bytes differ, so a swapped pair would show, and byte 8
    // belongs to vStart alone here.
    const WindowRect& w = link.inputWindow[13];
    EXPECT_EQ(w.hStart, 0x0102);
    EXPECT_EQ(w.width, 0x0304);
    EXPECT_EQ(w.vStart, 0x0506);
    EXPECT_EQ(w.height, 0x0708);
}

TEST(LinkWindowDecodeTest, LayerWindowFlagsPickArrayAndLayer) {
    const struct {
        // Bit 7 of the flags picks the output array, bit 6 is the top layer and the low six bits
        // are the high part of hStart. So 0x81 means output window, main layer and hStart 0x0110,
        // while 0xFF reaches 0x3F10.
        int flags, slot;
        bool output;
        int layer, hStart;
    } cases[] = {
        {0x00, 0, false, 0, 0x0010},  // main layer, input window
        {0x81, 0, true, 0, 0x0110},   // main layer, output window, hStart high bits in r4
        {0x40, 1, false, 1, 0x0010},  // PIP on top
        {0xFF, 1, true, 1, 0x3F10},
    };
    for (const auto& c : cases) {
        ProcessorLink link;
        link.presetIndex = 2;
        // Starts from the opposite layer, so the checks pass only if the reply sets both fields.
        link.layerOrder = link.windowIndex = 1 - c.layer;
        DecodeLayerWindow(link, c.slot,
                          MakeReply(6, {{4, c.flags},
                                        {5, 0x10},
                                        {6, 0x07},
                                        {7, 0x80},
                                        {8, 0x00},
                                        {9, 0x28},
                                        {10, 0x04},
                                        {11, 0x38}})
                              .data());
        // Preset 2 starts at entry 8, and the slot comes from the argument, not from the reply.
        const WindowRect& stored =
            c.output ? link.outputWindow[8 + c.slot] : link.inputWindow[8 + c.slot];
        const WindowRect& other =
            c.output ? link.inputWindow[8 + c.slot] : link.outputWindow[8 + c.slot];
        EXPECT_EQ(stored.hStart, c.hStart) << c.flags;
        EXPECT_EQ(stored.width, 1920) << c.flags;
        EXPECT_EQ(stored.vStart, 40) << c.flags;
        EXPECT_EQ(stored.height, 1080) << c.flags;
        // The array that was not chosen must stay empty.
        EXPECT_EQ(other.width, 0) << c.flags;
        EXPECT_EQ(link.layerOrder, c.layer) << c.flags;
        EXPECT_EQ(link.windowIndex, c.layer) << c.flags;
    }
}

TEST(LinkWindowDecodeTest, MosaicValues) {
    ProcessorLink link;
    // Width comes first, high byte leading: 0F 00 is 3840.
    DecodeLedTotalSize(link, MakeReply(0x0B, {{4, 0x0F}, {5, 0x00}, {6, 0x04}, {7, 0x38}}).data());
    EXPECT_EQ(link.ledTotalWidth, 3840);
    EXPECT_EQ(link.ledTotalHeight, 1080);
    DecodeUnitArea(
        link,
        MakeReply(0x0C, {{5, 32}, {6, 0x07}, {7, 0x80}, {9, 8}, {10, 0x04}, {11, 0x38}}).data());
    // The same order as in a window reply, hStart, width, vStart, height, but stored in a single
    // record with no index.
    EXPECT_EQ(link.unitArea.hStart, 32);
    EXPECT_EQ(link.unitArea.width, 1920);
    EXPECT_EQ(link.unitArea.vStart, 8);
    EXPECT_EQ(link.unitArea.height, 1080);
}

TEST(LinkWindowDecodeTest, PictureValues) {
    ProcessorLink link;
    // Four different values in neighbouring bytes, so a shifted or swapped field cannot pass.
    DecodePicture(link, MakeReply(8, {{4, 75}, {5, 60}, {6, 40}, {7, 20}}).data());
    EXPECT_EQ(link.brightness, 75);
    EXPECT_EQ(link.contrast, 60);
    EXPECT_EQ(link.colour, 40);
    EXPECT_EQ(link.outputBrightness, 20);
}

// A record whose indexes were set out of range must not let a reply write past the arrays.
TEST(LinkWindowDecodeTest, OutOfRangeRecordIndexesWriteNothing) {
    // The canary lies behind the link in memory, so a write that runs just past the record would
    // change it.
    struct Guarded {
        ProcessorLink link;
        int canary = 0x5A5A5A5A;
    };
    Guarded g;
    const Reply window = MakeReply(9, {{6, 0x07}, {7, 0x80}, {8, 0x05}});
    // Presets and windows both run from 0 to 3, so entry 15 is the highest. Both {4, 0} and {3, 4}
    // lead to entry 16, and {-1, 0} to -4.
    for (auto [preset, slot] : {std::pair{4, 0}, std::pair{3, 4}, std::pair{-1, 0}}) {
        g.link.presetIndex = preset;
        g.link.windowIndex = slot;
        DecodeInputWindow(g.link, window.data());
        DecodeOutputWindow(g.link, window.data());
        // The layer decoder gets its own slot, 1, so preset 3 would give the valid entry 13 and
        // rightly store a window there.
        if (preset != 3) {
            DecodeLayerWindow(g.link, 1, window.data());
        }
    }
    // The reply carries width 0x0780, so a store into any entry would leave a width other than 0.
    for (const WindowRect& w : g.link.inputWindow) {
        EXPECT_EQ(w.width, 0);
    }
    for (const WindowRect& w : g.link.outputWindow) {
        EXPECT_EQ(w.width, 0);
    }
    EXPECT_EQ(g.canary, 0x5A5A5A5A);
}

TEST(LinkBorderDecodeTest, EntryComesFromTheReplyAndOutOfRangeIsIgnored) {
    ProcessorLink link;
    link.windowIndex = 0;
    // Byte 4 names the entry. It is 3 while windowIndex is 0, so an entry taken from the link
    // would fill the wrong one.
    DecodeWindowBorder(
        link, MakeReply(0x0D, {{4, 3}, {5, 1}, {6, 255}, {7, 128}, {8, 1}, {9, 5}}).data());
    EXPECT_EQ(link.windowBorder[3].enabled, 1);
    EXPECT_EQ(link.windowBorder[3].red, 255);
    EXPECT_EQ(link.windowBorder[3].green, 128);
    EXPECT_EQ(link.windowBorder[3].blue, 1);
    EXPECT_EQ(link.windowBorder[3].width, 5);
    EXPECT_EQ(link.windowBorder[0].width, 0);

    DecodeLayerBorder(link, MakeReply(0x0E, {{4, 1}, {5, 1}, {9, 10}}).data());
    EXPECT_EQ(link.layerBorder[1].width, 10);

    // Copies of the whole arrays, so that a stray write into any valid entry is noticed as well.
    BorderSetting windowBefore[4], layerBefore[2];
    std::memcpy(windowBefore, link.windowBorder, sizeof windowBefore);
    std::memcpy(layerBefore, link.layerBorder, sizeof layerBefore);
    // Entry 4 is one past the four windows, 0xFF the largest a byte can name, and 2 one past the
    // two layers.
    DecodeWindowBorder(link, MakeReply(0x0D, {{4, 4}, {5, 1}, {9, 9}}).data());
    DecodeWindowBorder(link, MakeReply(0x0D, {{4, 0xFF}, {5, 1}, {9, 9}}).data());
    DecodeLayerBorder(link, MakeReply(0x0E, {{4, 2}, {5, 1}, {9, 9}}).data());
    EXPECT_EQ(std::memcmp(link.windowBorder, windowBefore, sizeof windowBefore), 0);
    EXPECT_EQ(std::memcmp(link.layerBorder, layerBefore, sizeof layerBefore), 0);
}

struct LayerCase {
    int appMode, code;
    std::array<int, 4> layers;
};

class WindowLayerTest : public testing::TestWithParam<LayerCase> {};

TEST_P(WindowLayerTest, FromLayerOrder) {
    const LayerCase& c = GetParam();
    ProcessorLink link;
    link.appMode = c.appMode;
    for (int i = 0; i < 4; ++i) {
        // 9 is not a layer number, so it survives only where nothing is derived.
        link.windowLayer[i] = 9;
    }
    // Through the output-window reply, as the read-back meets it.
    DecodeOutputWindow(link, MakeReply(0x0A, {{8, c.code << 3}}).data());
    // The order itself is stored even when it is out of range or the mode derives no layers from
    // it.
    EXPECT_EQ(link.layerOrder, c.code);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(link.windowLayer[i], c.layers[i]) << i;
    }
}

// Expected where the order has no meaning for the mode.
constexpr std::array<int, 4> kUnchanged{9, 9, 9, 9};

// Place i holds the layer of window i. The same code means different things per mode: 0 is 0, 1,
// 2, 3 with four images but 2, 1, 0 with three, where the fourth place is set to 3. The highest
// codes in use are 23 and 5, so 24, 31 and 6 change nothing. Code 31 also fills the five bits: 31
// << 3 is 0xF8, which still fits the byte.
INSTANTIATE_TEST_SUITE_P(
    LinkLayerTable, WindowLayerTest,
    testing::Values(LayerCase{4, 0, {0, 1, 2, 3}}, LayerCase{4, 5, {2, 1, 0, 3}},
                    LayerCase{4, 9, {3, 0, 1, 2}}, LayerCase{4, 13, {3, 0, 2, 1}},
                    LayerCase{4, 16, {2, 3, 0, 1}}, LayerCase{4, 18, {3, 2, 1, 0}},
                    LayerCase{4, 23, {2, 1, 3, 0}}, LayerCase{4, 24, kUnchanged},
                    LayerCase{4, 31, kUnchanged}, LayerCase{5, 0, {2, 1, 0, 3}},
                    LayerCase{5, 1, {2, 0, 1, 3}}, LayerCase{5, 2, {1, 2, 0, 3}},
                    LayerCase{5, 3, {1, 0, 2, 3}}, LayerCase{5, 4, {0, 1, 2, 3}},
                    LayerCase{5, 5, {0, 2, 1, 3}}, LayerCase{5, 6, kUnchanged},
                    // Other App. Modes derive nothing.
                    LayerCase{0, 1, kUnchanged}, LayerCase{3, 2, kUnchanged}),
    [](const auto& info) {
        return "Mode" + std::to_string(info.param.appMode) + "Code" +
               std::to_string(info.param.code);
    });

}  // namespace
