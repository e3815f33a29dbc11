/*
 * Drives a Simulator in memory by handing it 13-byte frames and checking the reply bytes or the
 * state afterwards. A test usually copies the state, edits the copy, puts it back with SetState
 * and then sends a read or a command through the small helpers. Reads return 13 bytes or nothing,
 * while commands return nothing and are judged by the state or by a later read. Further tests
 * cover device IDs, the frame record, busy time, the default layouts and the conversion between
 * layer codes and layer orders.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "printed_layer_tables.h"
#include "sim_client.h"
#include "sim_tables.h"
#include "simulator.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Frame = std::array<uint8_t, 13>;

// Copies exactly 13 bytes, so the argument must hold at least that many; anything behind them is
// dropped.
Frame ToFrame(const Bytes& bytes) {
    Frame f{};
    std::copy_n(bytes.begin(), 13, f.begin());
    return f;
}

// An empty result means that the simulator sent no answer.
Bytes Send(Simulator& sim, const Bytes& frame) {
    return sim.HandleFrame(ToFrame(frame));
}

// Addresses device 1, the default ID; a test that sets another deviceId has to build its frames
// itself. The parameters start at byte 3 of the frame.
Bytes Command(Simulator& sim, int code, std::vector<int> params = {}) {
    return Send(sim, SimFrameBytes(1, code, std::move(params)));
}

Bytes Read(Simulator& sim, int subCode, int index = 0) {
    return Send(sim, SimReadBytes(subCode, index));
}

// Joins two bytes with the high one first, so 0x07 0x80 gives 1920. There is no bounds check, so
// an empty reply must be ruled out before this is called on it.
int Be16(const Bytes& r, int at) {
    return r[at] << 8 | r[at + 1];
}

// --- Replies as the program decodes them -------------------------------------------------

TEST(SimReplies, StatusPacksTheStateAsTheReadBackUnpacksIt) {
    Simulator sim;
    SimState s = sim.State();
    s.language = 1;
    s.switchMode = 0;
    s.pipEnabled = 0;
    s.presetIndex = 3;
    s.windowIndex = 3;
    s.windowInput = {3, 5, 4, 2};
    s.transitionTime = 2;
    s.transitionEffect = 5;
    s.out4Mode = 1;
    s.resolution = 11;
    s.appMode = 4;
    sim.SetState(s);
    Bytes r = Read(sim, 0x00);
    ASSERT_EQ(r.size(), 13u);
    EXPECT_EQ(r[0], 0x90);
    EXPECT_EQ(r[1], 1);
    EXPECT_EQ(r[2], 0xFE);
    EXPECT_EQ(r[3], 0x00);
    EXPECT_EQ(r[4], 1) << "idle";
    EXPECT_EQ(r[5], 11);
    // Two inputs share a byte, the lower window in the low nibble: inputs 3 and 5 give 0x53, and
    // inputs 4 and 2 give 0x24 in the next byte.
    EXPECT_EQ(r[6], 0x53);
    EXPECT_EQ(r[7], 0x24);
    // The transition time sits in the top three bits; only those are compared here.
    EXPECT_EQ(r[8] >> 5, 2);
    EXPECT_EQ(r[9], 0x0B);
    EXPECT_EQ(r[10], 4);
    EXPECT_EQ(r[11], 0x79);
    EXPECT_EQ(r[12], 0x90);
}

TEST(SimReplies, OutputWindowCarriesTheLayerCodeAboveAnElevenBitVStart) {
    Simulator sim;
    SimState s = sim.State();
    // SimRect lists width, height, horizontal start and vertical start, whereas the reply sends
    // horizontal start, width, vertical start and height.
    s.outputWindow[5] = {1920, 1080, 100, 1296};
    s.layerOrder = 20;
    sim.SetState(s);
    Bytes r = Read(sim, 0x0A, 5);
    ASSERT_EQ(r.size(), 13u);
    EXPECT_EQ(r[3], 0x0A);
    EXPECT_EQ(Be16(r, 4), 100);
    EXPECT_EQ(Be16(r, 6), 1920);
    // The layer code takes the upper five bits and the vertical start the other eleven. Code 20
    // shifted left by 3 is 0xA0, and 1296 is 0x510, so its top bits add 5 to give 0xA5 and 0x10
    // follows in the next byte.
    EXPECT_EQ(r[8], 0xA5);
    EXPECT_EQ(r[9], 0x10);
    EXPECT_EQ(Be16(r, 10), 1080);
}

TEST(SimReplies, LayerWindowsSayInBitSevenWhichWindowTheyCarry) {
    Simulator sim;
    SimState s = sim.State();
    // Preset 2 owns the array slots from 2 * 4 = 8 on, so slot 8 belongs to the layer read with
    // 0x06 and slot 9 to the one read with 0x07.
    s.presetIndex = 2;
    s.inputWindow[8] = {1000, 500, 300, 20};
    s.outputWindow[8] = {960, 540, 0x3FF, 40};
    s.inputWindow[9] = {11, 12, 13, 14};
    s.outputWindow[9] = {21, 22, 23, 24};
    s.layerOrder = 1;
    sim.SetState(s);
    struct Case {
        int subCode, index;
        int flags;  // r4 bits 7 and 6
        SimRect rect;
    } cases[] = {
        {0x06, 4, 0x40, s.inputWindow[8]},
        {0x06, 5, 0xC0, s.outputWindow[8]},
        {0x07, 4, 0x40, s.inputWindow[9]},
        {0x07, 5, 0xC0, s.outputWindow[9]},
    };
    // An even index asks for the input window and an odd one for the output window, and bit 7 of
    // byte 4 repeats that choice in the reply.
    for (const Case& c : cases) {
        Bytes r = Read(sim, c.subCode, c.index);
        ASSERT_EQ(r.size(), 13u);
        EXPECT_EQ(r[4] & 0xC0, c.flags) << c.subCode << "/" << c.index;
        // The two flag bits leave 14 bits for the horizontal start, so they must be masked off
        // before the bytes are joined.
        EXPECT_EQ((r[4] & 0x3F) << 8 | r[5], c.rect.hStart);
        EXPECT_EQ(Be16(r, 6), c.rect.width);
        EXPECT_EQ(Be16(r, 8), c.rect.vStart);
        EXPECT_EQ(Be16(r, 10), c.rect.height);
    }
}

TEST(SimReplies, OtherReadsAnswerFromTheState) {
    SimOptions options;
    options.version = 0x0123;
    Simulator sim(options);
    SimState s = sim.State();
    s.brightness = 75;
    s.contrast = 60;
    s.colour = 40;
    s.outputBrightness = 20;
    s.inputWindow[6] = {640, 480, 64, 16};
    s.ledTotalWidth = 3840;
    s.ledTotalHeight = 1080;
    s.unitArea[6] = {1920, 1080, 1920, 0};
    s.windowBorder[2] = {1, 10, 20, 30, 4};
    s.layerBorder[1] = {1, 40, 50, 60, 5};
    sim.SetState(s);

    Bytes version = Read(sim, 0x01);
    EXPECT_EQ(Be16(version, 8), 0x0123);
    Bytes picture = Read(sim, 0x08);
    EXPECT_EQ(Bytes(picture.begin() + 4, picture.begin() + 8), (Bytes{75, 60, 40, 20}));
    Bytes input = Read(sim, 0x09, 6);
    // The bytes in pairs are start 64, width 2 * 256 + 128 = 640, start 16 and height 256 + 224 =
    // 480.
    EXPECT_EQ(Bytes(input.begin() + 4, input.begin() + 12), (Bytes{0, 64, 2, 128, 0, 16, 1, 224}));
    Bytes led = Read(sim, 0x0B, 6);
    EXPECT_EQ(Be16(led, 4), 3840);
    EXPECT_EQ(Be16(led, 6), 1080);
    Bytes unit = Read(sim, 0x0C, 6);
    EXPECT_EQ(Be16(unit, 4), 1920);
    EXPECT_EQ(Be16(unit, 6), 1920);
    Bytes border = Read(sim, 0x0D, 2);
    // The entry number comes first, followed by the five border fields in the order they are
    // stored.
    EXPECT_EQ(Bytes(border.begin() + 4, border.begin() + 10), (Bytes{2, 1, 10, 20, 30, 4}));
    Bytes layer = Read(sim, 0x0E, 1);
    EXPECT_EQ(Bytes(layer.begin() + 4, layer.begin() + 10), (Bytes{1, 1, 40, 50, 60, 5}));
}

TEST(SimReplies, OutOfRangeIndexesAnswerZerosAndUnknownReadsNothing) {
    Simulator sim;
    // There are 16 windows, so 16 is the first index past the end; it still gets a full frame,
    // with zeros in place of the window.
    Bytes window = Read(sim, 0x09, 16);
    ASSERT_EQ(window.size(), 13u);
    EXPECT_EQ(Bytes(window.begin() + 4, window.begin() + 12), Bytes(8, 0));
    // A border entry outside the array is echoed, so the program can ignore it.
    Bytes border = Read(sim, 0x0D, 7);
    ASSERT_EQ(border.size(), 13u);
    EXPECT_EQ(border[4], 7);
    EXPECT_EQ(border[5], 0);
    // An unknown sub code gets no reply at all, unlike a bad index, so a caller waiting for an
    // answer has to give up by itself.
    EXPECT_TRUE(Read(sim, 0x05).empty());
    EXPECT_TRUE(Read(sim, 0x42).empty());
}

// --- Commands change what the next read-back shows -----------------------------------------

struct CommandCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    Bytes frame;
    // Edits a copy of the power-on state before the frame is sent, so a row sets only what differs
    // from the defaults.
    std::function<void(SimState&)> prepare;
    std::function<void(const SimState&)> check;
};

// Stands in for prepare where the power-on state will do; an empty std::function would throw when
// called.
void Nothing(SimState&) {}

// Each row runs on its own simulator, so the order of rows does not matter. Window rows rely on
// one slot rule: preset * 4 + window. Their frames carry the window number, horizontal start,
// width, vertical start and height, the last four as two bytes each.
const CommandCase kCommandCases[] =
    {
        {"SwitchModeTake", SimFrameBytes(1, 0x00, {1}), Nothing,
         [](const SimState& s) { EXPECT_EQ(s.switchMode, 1); }},
        {"SelectInputOneKey", SimFrameBytes(1, 0x01, {0, 3}),
         [](SimState& s) { s.windowInput[0] = 1; },
         [](const SimState& s) {
             EXPECT_EQ(s.windowInput[0], 3);
             EXPECT_EQ(s.windowInput[1], 1) << "the previous input";
         }},
        {"SelectInputPreselects", SimFrameBytes(1, 0x01, {0, 3}),
         [](SimState& s) {
             // The same frame as in the row before, but with switchMode 1 the new input waits in
             // slot 1 and slot 0 stays as it is until a take.
             s.switchMode = 1;
             s.windowInput[0] = 1;
         },
         [](const SimState& s) {
             EXPECT_EQ(s.windowInput[0], 1);
             EXPECT_EQ(s.windowInput[1], 3);
         }},
        {"SelectInputUnknownCode", SimFrameBytes(1, 0x01, {0, 6}),
         [](SimState& s) {
             // The values differ from the refused code 6 and from each other, so a write to any
             // slot would show.
             s.windowInput = {1, 2, 0, 5};
         },
         [](const SimState& s) {
             EXPECT_EQ(s.windowInput, (std::array<int, 4>{1, 2, 0, 5}));
         }},
        {"TakeSwapsPreselected", SimFrameBytes(1, 0x02),
         [](SimState& s) {
             s.switchMode = 1;
             s.windowInput[0] = 1;
             s.windowInput[1] = 4;
         },
         [](const SimState& s) {
             // The old live input ends up preselected, so a second take would bring it back.
             EXPECT_EQ(s.windowInput[0], 4);
             EXPECT_EQ(s.windowInput[1], 1);
         }},
        {"TakeInOneKeyModeDoesNothing", SimFrameBytes(1, 0x02),
         [](SimState& s) { s.windowInput[0] = 1, s.windowInput[1] = 4; },
         [](const SimState& s) { EXPECT_EQ(s.windowInput[0], 1); }},
        {"Transition", SimFrameBytes(1, 0x03, {0, 2, 4}), Nothing,
         [](const SimState& s) {
             EXPECT_EQ(s.transitionTime, 2);
             EXPECT_EQ(s.transitionEffect, 4);
         }},
        {"TransitionWithoutEffectKeepsIt", SimFrameBytes(1, 0x03, {0, 1, 0}),
         [](SimState& s) { s.transitionEffect = 3; },
         [](const SimState& s) {
             // An effect of 0 stands for no change, yet the time in the same frame is still
             // stored.
             EXPECT_EQ(s.transitionTime, 1);
             EXPECT_EQ(s.transitionEffect, 3);
         }},
        {"PipOn", SimFrameBytes(1, 0x04, {0, 1}), Nothing,
         [](const SimState& s) { EXPECT_EQ(s.pipEnabled, 1); }},
        {"PipOff", SimFrameBytes(1, 0x04, {0, 0}), [](SimState& s) { s.pipEnabled = 1; },
         [](const SimState& s) { EXPECT_EQ(s.pipEnabled, 0); }},
        {"LayerInput", SimFrameBytes(1, 0x05, {1, 5}), Nothing,
         [](const SimState& s) { EXPECT_EQ(s.windowInput[1], 5); }},
        {"TopLayer", SimFrameBytes(1, 0x06, {0, 1}), Nothing,
         [](const SimState& s) {
             // One command moves both values: the layer order and the window that counts as
             // selected.
             EXPECT_EQ(s.layerOrder, 1);
             EXPECT_EQ(s.windowIndex, 1);
         }},
        {"ImageInput", SimFrameBytes(1, 0x07, {3, 4}), Nothing,
         [](const SimState& s) { EXPECT_EQ(s.windowInput[3], 4); }},
        {"Brightness", SimFrameBytes(1, 0x08, {0, 75}), Nothing,
         [](const SimState& s) { EXPECT_EQ(s.brightness, 75); }},
        {"Contrast", SimFrameBytes(1, 0x09, {0, 33}), Nothing,
         [](const SimState& s) { EXPECT_EQ(s.contrast, 33); }},
        {"Colour", SimFrameBytes(1, 0x0A, {0, 99}), Nothing,
         [](const SimState& s) { EXPECT_EQ(s.colour, 99); }},
        {"OutputBrightnessInByteThree", SimFrameBytes(1, 0x0B, {20, 0}), Nothing,
         [](const SimState& s) { EXPECT_EQ(s.outputBrightness, 20); }},
        {"MainLayerOutputWindow", SimFrameBytes(1, 0x0E, {1, 0, 0x20, 7, 0x80, 0, 8, 4, 0x38}),
         [](SimState& s) { s.presetIndex = 1; },
         [](const SimState& s) {
             // The first parameter chooses the output window. Preset 1 puts the main layer in slot
             // 1 * 4 = 4, and 7, 0x80 is the width 7 * 256 + 128 = 1920.
             EXPECT_EQ(s.outputWindow[4], (SimRect{1920, 1080, 32, 8}));
         }},
        {"PipLayerInputWindow", SimFrameBytes(1, 0x0F, {0, 0, 0x40, 2, 0, 0, 0x10, 1, 0}), Nothing,
         [](const SimState& s) {
             // With 0 as the first parameter the input window is written instead; this layer sits
             // one slot behind the main one, so preset 0 gives slot 1.
             EXPECT_EQ(s.inputWindow[1], (SimRect{512, 256, 64, 16}));
         }},
        {"SelectPreset", SimFrameBytes(1, 0x10, {2}), Nothing,
         [](const SimState& s) { EXPECT_EQ(s.presetIndex, 2); }},
        {"SelectPresetOutOfRange", SimFrameBytes(1, 0x10, {4}), Nothing,
         [](const SimState& s) { EXPECT_EQ(s.presetIndex, 0); }},
        {"SelectOutputInMosaic", SimFrameBytes(1, 0x11, {0, 2}), [](SimState& s) { s.appMode = 3; },
         [](const SimState& s) {
             // In mode 3 there is nothing to raise, so the command only moves the selection and
             // the layer order stays at 0.
             EXPECT_EQ(s.windowIndex, 2);
             EXPECT_EQ(s.layerOrder, 0);
         }},
        {"RaiseImageOfFour", SimFrameBytes(1, 0x11, {0, 2}),
         [](SimState& s) { s.appMode = 4, s.layerOrder = 0; },
         [](const SimState& s) {
             EXPECT_EQ(s.layerOrder, 6) << "4->3->2->1 becomes 3->4->2->1";
             EXPECT_EQ(s.windowIndex, 2);
         }},
        {"RaiseImageOfThree", SimFrameBytes(1, 0x11, {0, 1}),
         [](SimState& s) { s.appMode = 5, s.layerOrder = 4; },
         [](const SimState& s) { EXPECT_EQ(s.layerOrder, 3) << "1->2->3 becomes 2->1->3"; }},
        {"RaiseTopImageOfThreeKeepsCode", SimFrameBytes(1, 0x11, {0, 0}),
         [](SimState& s) { s.appMode = 5, s.layerOrder = 4; },
         [](const SimState& s) { EXPECT_EQ(s.layerOrder, 4); }},
        {"FourthButtonOfThreeImages", SimFrameBytes(1, 0x11, {0, 3}),
         [](SimState& s) { s.appMode = 5, s.layerOrder = 4; },
         [](const SimState& s) {
             // Image index 3 does not exist among three images, so the order is left alone, but
             // the selection follows the button all the same.
             EXPECT_EQ(s.layerOrder, 4);
             EXPECT_EQ(s.windowIndex, 3);
         }},
        {"InputWindowOfCurrentMemory",
         SimFrameBytes(1, 0x12, {3, 0, 0x64, 7, 0x80, 0, 0x28, 4, 0x38}),
         [](SimState& s) { s.presetIndex = 2, s.appMode = 1; },
         [](const SimState& s) {
             // Slot 2 * 4 + 3 = 11.
             EXPECT_EQ(s.inputWindow[11], (SimRect{1920, 1080, 100, 40}));
         }},
        {"SwitcherWithoutPipHasOneWindowPair",
         SimFrameBytes(1, 0x13, {0, 0, 0x64, 7, 0x80, 0, 0x28, 4, 0x38}),
         [](SimState& s) { s.presetIndex = 2, s.appMode = 0, s.pipEnabled = 0; },
         [](const SimState& s) {
             // In mode 0 with pip off the preset is not used for the slot: the window goes to slot
             // 0 although preset 2 would point to slot 8.
             EXPECT_EQ(s.outputWindow[0], (SimRect{1920, 1080, 100, 40}));
         }},
        {"OutputWindowExample", SimFrameBytes(1, 0x13, {2, 0, 0x64, 7, 0x80, 0, 0x28, 4, 0x38}),
         Nothing,
         [](const SimState& s) {
             EXPECT_EQ(s.outputWindow[2], (SimRect{1920, 1080, 100, 40}));
         }},
        {"LedTotalSize", SimFrameBytes(1, 0x14, {0, 0x0F, 0, 0x04, 0x38}), Nothing,
         [](const SimState& s) {
             EXPECT_EQ(s.ledTotalWidth, 3840);
             EXPECT_EQ(s.ledTotalHeight, 1080);
         }},
        {"UnitAreaOfSelectedOutput", SimFrameBytes(1, 0x15, {0, 7, 0x80, 7, 0x80, 0, 0, 4, 0x38}),
         [](SimState& s) { s.presetIndex = 1, s.windowIndex = 1; },
         [](const SimState& s) {
             // The frame names no output, so the target comes from the state: preset 1 and window
             // 1 give slot 5. A row that forgot to set them would write elsewhere.
             EXPECT_EQ(s.unitArea[5], (SimRect{1920, 1080, 1920, 0}));
         }},
        {"AutoCalculation", SimFrameBytes(1, 0x16),
         [](SimState& s) {
             s.resolution = 6, s.appMode = 1, s.windowIndex = 1;
             s.ledTotalWidth = 3840, s.ledTotalHeight = 1080;
             s.unitArea[1] = {1920, 1080, 1920, 0};
         },
         [](const SimState& s) {
             // The unit covers the right half of a 3840 wide wall, so it takes half of the 1920
             // wide input: width 1920 * 1920 / 3840 = 960, start 960. Stored starts carry offsets
             // of 32 and 8, which makes 992 and 8.
             EXPECT_EQ(s.inputWindow[1], (SimRect{960, 1080, 992, 8}));
             EXPECT_EQ(s.outputWindow[1], (SimRect{1920, 1080, 32, 8}));
         }},
        {"AutoCalculationWithoutWall", SimFrameBytes(1, 0x16),
         [](SimState& s) {
             s.ledTotalWidth = 0;
             s.inputWindow[0] = {1, 2, 3, 4};
         },
         [](const SimState& s) {
             // A wall of width 0 gives nothing to scale by, so the command has to leave the window
             // as it was.
             EXPECT_EQ(s.inputWindow[0], (SimRect{1, 2, 3, 4}));
         }},
        {"Language", SimFrameBytes(1, 0x19, {1}), Nothing,
         [](const SimState& s) { EXPECT_EQ(s.language, 1); }},
        {"ResolutionAndMode", SimFrameBytes(1, 0x1A, {6, 3}), [](SimState& s) { s.out4Mode = 1; },
         [](const SimState& s) {
             EXPECT_EQ(s.resolution, 6);
             EXPECT_EQ(s.appMode, 3);
             // A change of mode also clears the out4 setting and lays the wall out anew, so values
             // stored earlier do not survive this command.
             EXPECT_EQ(s.out4Mode, 0);
             EXPECT_EQ(s.ledTotalWidth, 4 * 1920) << "laid out for four outputs";
         }},
        {"ResolutionCodeFourRefused", SimFrameBytes(1, 0x1A, {4, 1}), Nothing,
         [](const SimState& s) {
             // The frame is refused as a whole: mode 1 would be valid by itself but is not taken
             // over either.
             EXPECT_EQ(s.resolution, 6);
             EXPECT_EQ(s.appMode, 0);
         }},
        {"Out4", SimFrameBytes(1, 0x1B, {1}), Nothing,
         [](const SimState& s) { EXPECT_EQ(s.out4Mode, 1); }},
        {"WindowBorderExample", SimFrameBytes(1, 0x1C, {1, 1, 0xFF, 0, 0, 3}), Nothing,
         [](const SimState& s) {
             EXPECT_EQ(s.windowBorder[1], (SimBorder{1, 255, 0, 0, 3}));
         }},
        {"LayerBorder", SimFrameBytes(1, 0x1D, {1, 1, 1, 2, 3, 10}), Nothing,
         [](const SimState& s) {
             EXPECT_EQ(s.layerBorder[1], (SimBorder{1, 1, 2, 3, 10}));
         }},
        {"LayerBorderOutOfRange", SimFrameBytes(1, 0x1D, {2, 1, 1, 2, 3, 10}), Nothing,
         [](const SimState& s) { EXPECT_EQ(s.layerBorder[1].width, 2); }},
};

// Fixture for the table only. The plain TEST cases of the same name do not use it; the Catalogue
// prefix keeps the two suites apart.
class SimCommands : public testing::TestWithParam<CommandCase> {};

TEST_P(SimCommands, ChangeTheState) {
    const CommandCase& c = GetParam();
    Simulator sim;
    SimState s = sim.State();
    // Works on a copy, which takes effect only through SetState, so the frame must be sent after
    // that.
    c.prepare(s);
    sim.SetState(s);
    EXPECT_TRUE(Send(sim, c.frame).empty()) << "commands are not answered";
    c.check(sim.State());
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SimCommands, testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimCommands, ReadBackAfterACommandShowsIt) {
    SimOptions options;
    options.appMode = 4;
    Simulator sim(options);
    Command(sim, 0x08, {0, 75});
    Command(sim, 0x10, {3});
    // Sent after the preset is chosen, because the slot is worked out when the frame arrives:
    // preset 3 and window 1 give 13, the index read below.
    Command(sim, 0x13, {1, 0, 0x64, 7, 0x80, 0, 0x28, 4, 0x38});
    EXPECT_EQ(Read(sim, 0x08)[4], 75);
    // The preset occupies bits 3 and 4 of byte 11, so the other flags are shifted and masked away.
    EXPECT_EQ((Read(sim, 0x00)[11] >> 3) & 3, 3);
    Bytes window = Read(sim, 0x0A, 3 * 4 + 1);
    EXPECT_EQ(Be16(window, 4), 100);
    EXPECT_EQ(Be16(window, 6), 1920);
}

TEST(SimCommands, ResetReturnsToThePowerOnState) {
    SimOptions options;
    options.appMode = 2;
    options.language = 1;
    Simulator sim(options);
    // Taken before any command. Reset has to return to the state built from the options, so mode 2
    // and language 1 are expected again, not the general defaults.
    SimState powerOn = sim.State();
    Command(sim, 0x08, {0, 3});
    Command(sim, 0x1A, {0, 5});
    Command(sim, 0x13, {0, 0, 1, 0, 2, 0, 3, 0, 4});
    Command(sim, 0x18);
    SimState after = sim.State();
    EXPECT_EQ(after.brightness, powerOn.brightness);
    EXPECT_EQ(after.appMode, 2);
    EXPECT_EQ(after.language, 1);
    EXPECT_EQ(after.outputWindow, powerOn.outputWindow);
}

// --- Device ID and busy ------------------------------------------------------------------

TEST(SimDeviceId, FramesForOtherIdsAreRecordedButNeitherAppliedNorAnswered) {
    SimOptions options;
    options.deviceId = 7;
    Simulator sim(options);
    // The simulator listens to ID 7 only, so this command and the next read, both for ID 1, must
    // have no effect beyond being recorded.
    EXPECT_TRUE(Send(sim, SimFrameBytes(1, 0x08, {0, 99})).empty());
    EXPECT_TRUE(Send(sim, SimReadBytes(0x00, 0, 1)).empty());
    EXPECT_NE(sim.State().brightness, 99);
    Bytes r = Send(sim, SimReadBytes(0x00, 0, 7));
    ASSERT_EQ(r.size(), 13u);
    EXPECT_EQ(r[1], 7);
    // Counts both ignored frames and the answered one.
    EXPECT_EQ(sim.ReceivedFrames().size(), 3u);
    sim.ClearReceived();
    EXPECT_TRUE(sim.ReceivedFrames().empty());
}

TEST(SimReceived, KeepsOnlyTheLatestFramesButCountsThemAll) {
    Simulator sim;
    const size_t total = Simulator::kKeptFrames + 10;
    // The frames go to device 9, so they are recorded without being applied. Each carries its own
    // number in two parameter bytes, high byte first, which tells later which frames were kept.
    for (size_t i = 0; i < total; ++i)
        Send(sim, SimFrameBytes(9, 0x08, {static_cast<int>(i >> 8), static_cast<int>(i & 255)}));
    std::vector<Frame> kept = sim.ReceivedFrames();
    ASSERT_EQ(kept.size(), Simulator::kKeptFrames);
    // Ten frames more than fit were sent, so numbers 0 to 9 have dropped out and the oldest one
    // left is 10.
    EXPECT_EQ(kept.front()[3] << 8 | kept.front()[4], 10);
    EXPECT_EQ(size_t(kept.back()[3] << 8 | kept.back()[4]), total - 1);
    // Goes by the running total and not by the frames still held, so a waiting test is not misled
    // when old frames are dropped.
    EXPECT_TRUE(sim.WaitReceived(total, 0));
    EXPECT_FALSE(sim.WaitReceived(total + 1, 0));
}

TEST(SimBusy, WorkingCommandsReportBusyForTheConfiguredTime) {
    SimOptions options;
    options.busyMs = 300;
    Simulator sim(options);
    Command(sim, 0x08, {0, 10});
    EXPECT_EQ(Read(sim, 0x00)[4], 1) << "picture values need no work";
    // Taken before the command, so the measured time can only be longer than the busy time and the
    // check for 300 ms holds on a slow machine too.
    auto start = std::chrono::steady_clock::now();
    Command(sim, 0x01, {0, 2});
    // Byte 4 is 0 while busy and 1 when idle. This read has to arrive within the 300 ms.
    EXPECT_EQ(Read(sim, 0x00)[4], 0);
    EXPECT_TRUE(sim.Busy());
    // The limit of three seconds keeps a simulator that stays busy from hanging the test; the last
    // read then fails instead.
    while (sim.Busy() && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(Read(sim, 0x00)[4], 1);
}

TEST(SimBusy, EveryCommandThatMakesTheProcessorWorkCounts) {
    SimOptions options;
    // Long enough that the busy time cannot run out between a command and its check. The test does
    // not wait for it to end.
    options.busyMs = 60000;
    // Pairs of command code and first parameter. Command 0x1A gets 6 because its parameter is a
    // resolution code and has to be a valid one.
    const int working[][2] = {{0x00, 1}, {0x01, 0}, {0x02, 0}, {0x04, 0}, {0x05, 0}, {0x06, 0},
                              {0x07, 0}, {0x10, 0}, {0x11, 0}, {0x17, 0}, {0x18, 0}, {0x1A, 6}};
    for (const auto& c : working) {
        // A fresh simulator for each code, since the busy time of one command would otherwise hide
        // that the next one starts none.
        Simulator sim(options);
        Command(sim, c[0], {c[1]});
        EXPECT_TRUE(sim.Busy()) << "command " << c[0];
    }
    const int idle[] = {0x03, 0x08, 0x09, 0x0A, 0x0B, 0x12, 0x13, 0x14, 0x15, 0x16, 0x19, 0x1B};
    for (int code : idle) {
        Simulator sim(options);
        Command(sim, code);
        EXPECT_FALSE(sim.Busy()) << "command " << code;
    }
}

// --- The default state suits every page ---------------------------------------------------

struct Extent {
    int width, height;
};

// The window checks of the mode pages, on stored values (starts with their offsets).
bool WindowFits(const SimRect& r, Extent canvas) {
    // The size has a margin of its own besides the sum: on a canvas of 2000 by 1112 a width may
    // reach 1936 and a height 1096. The stored window of 1920 by 1080 at 32, 8 ends at 1952 and
    // 1088 and so passes. A size of 0 passes as well.
    return r.width >= 0 && r.width <= canvas.width - 64 && r.width + r.hStart <= canvas.width &&
           r.height >= 0 && r.height <= canvas.height - 16 &&
           r.height + r.vStart <= canvas.height && r.hStart >= 0 && r.vStart >= 0;
}

TEST(SimDefaults, PowerOnStateIsSwitcherAt1080p60WithIdOneAndVersion115) {
    Simulator sim;
    SimState s = sim.State();
    EXPECT_EQ(s.appMode, 0);
    EXPECT_EQ(s.resolution, 6);
    EXPECT_EQ(s.version, 115);
    EXPECT_EQ(sim.Options().deviceId, 1);
    EXPECT_EQ(Read(sim, 0x00)[4], 1);
}

TEST(SimDefaults, WindowsOfAllMemoriesPassThePagesChecks) {
    for (int resolution = 0; resolution <= 12; ++resolution) {
        // The codes from 0 to 12 have gaps, such as 4, for which there is no size to check
        // against.
        if (!SimResolutionValid(resolution))
            continue;
        for (int mode = 0; mode < kAppModeCount; ++mode) {
            SCOPED_TRACE(testing::Message() << "resolution " << resolution << " mode " << mode);
            SimOptions options;
            options.resolution = resolution;
            options.appMode = mode;
            SimState s = DefaultSimState(options);
            SimSize out = SimOutputSize(resolution);
            SimSize in = SimInputSize(resolution);
            // The canvas is 80 wider and 32 higher than the picture, which leaves room for the
            // offsets contained in the stored starts.
            Extent inCanvas{in.width + 80, in.height + 32};
            Extent outCanvas{out.width + 80, out.height + 32};
            // Modes 1, 2 and 3 spread the wall over 2, 3 and 4 outputs; the other modes count as
            // one.
            int outputs = mode >= 1 && mode <= 3 ? mode + 1 : 1;
            EXPECT_GE(s.ledTotalWidth, 64);
            // Both directions may grow by the number of outputs, so the limit holds whether they
            // stand side by side or on top of each other.
            EXPECT_LE(s.ledTotalWidth, out.width * outputs);
            EXPECT_GE(s.ledTotalHeight, 64);
            EXPECT_LE(s.ledTotalHeight, out.height * outputs);
            for (int i = 0; i < 16; ++i) {
                EXPECT_TRUE(WindowFits(s.inputWindow[i], inCanvas)) << "input " << i;
                EXPECT_TRUE(WindowFits(s.outputWindow[i], outCanvas)) << "output " << i;
                EXPECT_LT(s.outputWindow[i].vStart, 2048) << "the reply has 11 bits for it";
                const SimRect& u = s.unitArea[i];
                // Unit areas are measured on the wall itself: their starts carry no offset, and
                // start plus size must stay within the total size.
                EXPECT_TRUE(u.width >= 0 && u.width <= out.width && u.hStart >= 0 &&
                            u.hStart + u.width <= s.ledTotalWidth && u.height >= 0 &&
                            u.height <= out.height && u.vStart >= 0 &&
                            u.vStart + u.height <= s.ledTotalHeight)
                    << "unit " << i;
            }
            std::array<int, 4> layers;
            // The layer code is checked only for the image modes, 4 and 5; for lower modes the
            // conversion is not called.
            EXPECT_TRUE(mode < 4 || SimLayersFromCode(mode, s.layerOrder, layers));
        }
    }
}

TEST(SimDefaults, MosaicWindowsAreWhatAutoCalculationGives) {
    SimOptions options;
    options.appMode = 1;
    Simulator sim(options);
    SimState before = sim.State();
    // Selects output 1 first, because the calculation works on the selected output and window 1 is
    // the one compared.
    Command(sim, 0x11, {0, 1});
    Command(sim, 0x16);
    EXPECT_EQ(sim.State().inputWindow[1], before.inputWindow[1]);
    // Fixes the numbers too, since the comparison above would also pass if the defaults and the
    // calculation were wrong in the same way.
    EXPECT_EQ(before.inputWindow[1], (SimRect{960, 1080, 992, 8}));
}

// --- Layer tables --------------------------------------------------------------------------

TEST(SimLayers, EveryPrintedRowIsTheProcessorsOrder) {
    const struct {
        int mode;
        const std::vector<PrintedLayerRow>& rows;
    } modes[] = {{kFourImageMode, PrintedFourImageLayers()},
                 {kThreeImageMode, PrintedThreeImageLayers()}};
    for (const auto& m : modes) {
        for (const PrintedLayerRow& row : m.rows) {
            std::array<int, 4> layers;
            // An assertion, because layers has no defined content when the conversion fails.
            ASSERT_TRUE(SimLayersFromCode(m.mode, row.code, layers));
            EXPECT_EQ(layers, row.windowLayer) << "mode " << m.mode << " code " << row.code;
            // Checks the opposite direction from the printed order itself, so an error that
            // cancels out in a round trip is still found.
            EXPECT_EQ(SimCodeFromLayers(m.mode, row.windowLayer), row.code);
        }
    }
}

TEST(SimLayers, EveryCodeRoundTripsThroughItsOrder) {
    for (int mode : {kFourImageMode, kThreeImageMode}) {
        // One code for each possible order: 4 * 3 * 2 * 1 = 24 for four images and 3 * 2 * 1 = 6
        // for three.
        int codes = mode == kFourImageMode ? 24 : 6;
        for (int code = 0; code < codes; ++code) {
            std::array<int, 4> layers;
            ASSERT_TRUE(SimLayersFromCode(mode, code, layers));
            EXPECT_EQ(SimCodeFromLayers(mode, layers), code);
        }
        std::array<int, 4> layers;
        // The number of codes is itself the first invalid code and has to be refused.
        EXPECT_FALSE(SimLayersFromCode(mode, codes, layers));
    }
}

TEST(SimLayers, RaisingPutsTheImageOnTop) {
    for (int code = 0; code < 24; ++code) {
        for (int image = 0; image < 4; ++image) {
            std::array<int, 4> layers;
            ASSERT_TRUE(SimLayersFromCode(kFourImageMode,
                                          SimRaiseImage(kFourImageMode, code, image), layers));
            // With four images the top one stands last in the array.
            EXPECT_EQ(layers[3], image);
        }
    }
    for (int code = 0; code < 6; ++code) {
        for (int image = 0; image < 3; ++image) {
            std::array<int, 4> layers;
            ASSERT_TRUE(SimLayersFromCode(kThreeImageMode,
                                          SimRaiseImage(kThreeImageMode, code, image), layers));
            // With three images the array runs the other way and the top one stands first, so code
            // that looks for the top image has to know the mode.
            EXPECT_EQ(layers[0], image);
        }
    }
}

}  // namespace
