/*
 * Checks byte by byte what the command functions put on the link. A table pairs calls with the 13
 * bytes they must produce, and one parameterised test plays a row over TCP and over a
 * pseudo-terminal, while a peer reads the far end, a capture holds the trace and a fake clock
 * records the pauses. The single tests after it cover the frame builder, the device id, an
 * overlong sequence and links that cannot send. A send returns 13 for a whole frame and 0 for a
 * failure.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "commands.h"
#include "connect.h"
#include "fake_clock.h"
#include "frame.h"
#include "link_peer.h"
#include "processor_link.h"
#include "readback.h"
#include "trace_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Takes ints so that rows can use plain literals, and keeps the low byte of each: 0x90 stays 0x90,
// but 0x164 would silently become 0x64.
Bytes Frame(std::initializer_list<int> bytes) {
    Bytes frame;
    for (int b : bytes) {
        frame.push_back(static_cast<uint8_t>(b));
    }
    return frame;
}

// The name becomes the end of the test's name, so it must be unique and hold just letters, digits
// or underscores, as GoogleTest demands.
struct CommandCase {
    const char* name;
    std::function<int(ProcessorLink&)> send;
    Bytes expected;
};

// A frame carries these fields in another order: hStart, width, vStart, height, high byte first.
// So 100, 1920, 40 and 1080 go out as 00 64, 07 80, 00 28 and 04 38.
const WindowRect kWindow{1920, 1080, 100, 40};  // width, height, hStart, vStart
const BorderSetting kRedBorder{1, 255, 0, 0, 3};

// The rows share one layout: 0x90 in bytes 0 and 12, the device id in byte 1, the command in byte
// 2 and its arguments from byte 3 on, with zeros in the rest. The rows with Cut in their names pin
// what happens to values that do not fit: 0x12345 goes out as 23 45, -1 as FF FF and a brightness
// of 0x164 as 64, and the send still returns 13.
const CommandCase kCommandCases[] = {
    // The catalogue's own examples.
    {"Brightness75", [](ProcessorLink& l) { return SetBrightness(l, 75); },
     Frame({0x90, 1, 0x08, 0x00, 0x4B, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"OutputBrightness20", [](ProcessorLink& l) { return SetOutputBrightness(l, 20); },
     Frame({0x90, 1, 0x0B, 0x14, 0x00, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"OutputWindowSlot2", [](ProcessorLink& l) { return SetOutputWindow(l, 2, kWindow); },
     Frame({0x90, 1, 0x13, 0x02, 0x00, 0x64, 0x07, 0x80, 0x00, 0x28, 0x04, 0x38, 0x90})},
    {"WindowBorderSlot1", [](ProcessorLink& l) { return SetWindowBorder(l, 1, kRedBorder); },
     Frame({0x90, 1, 0x1C, 0x01, 0x01, 0xFF, 0x00, 0x00, 0x03, 0, 0, 0, 0x90})},
    {"ResolutionAndMode", [](ProcessorLink& l) { return SetResolutionAndMode(l, 6, 3); },
     Frame({0x90, 1, 0x1A, 0x06, 0x03, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    // Every other entry of the catalogue.
    {"SwitchModeTake", [](ProcessorLink& l) { return SetSwitchMode(l, 1); },
     Frame({0x90, 1, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"SelectInputHdmi", [](ProcessorLink& l) { return SelectInput(l, 1); },
     Frame({0x90, 1, 0x01, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"Take", [](ProcessorLink& l) { return Take(l); },
     Frame({0x90, 1, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"Transition", [](ProcessorLink& l) { return SetTransition(l, 2, 3); },
     Frame({0x90, 1, 0x03, 0, 2, 3, 0, 0, 0, 0, 0, 0, 0x90})},
    {"PipOn", [](ProcessorLink& l) { return SetPip(l, 1); },
     Frame({0x90, 1, 0x04, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"LayerInput", [](ProcessorLink& l) { return SetLayerInput(l, 1, 5); },
     Frame({0x90, 1, 0x05, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"TopLayerPip", [](ProcessorLink& l) { return SetTopLayer(l, 1); },
     Frame({0x90, 1, 0x06, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"ImageInput", [](ProcessorLink& l) { return SetImageInput(l, 3, 2); },
     Frame({0x90, 1, 0x07, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"Contrast", [](ProcessorLink& l) { return SetContrast(l, 100); },
     Frame({0x90, 1, 0x09, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"Colour", [](ProcessorLink& l) { return SetColour(l, 50); },
     Frame({0x90, 1, 0x0A, 0, 50, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"MainLayerOutputWindow", [](ProcessorLink& l) { return SetMainLayerWindow(l, 1, kWindow); },
     Frame({0x90, 1, 0x0E, 1, 0x00, 0x64, 0x07, 0x80, 0x00, 0x28, 0x04, 0x38, 0x90})},
    {"PipLayerInputWindow", [](ProcessorLink& l) { return SetPipLayerWindow(l, 0, kWindow); },
     Frame({0x90, 1, 0x0F, 0, 0x00, 0x64, 0x07, 0x80, 0x00, 0x28, 0x04, 0x38, 0x90})},
    {"SelectPresetM3", [](ProcessorLink& l) { return SelectPreset(l, 2); },
     Frame({0x90, 1, 0x10, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"SelectOutput", [](ProcessorLink& l) { return SelectOutput(l, 3); },
     Frame({0x90, 1, 0x11, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"InputWindow", [](ProcessorLink& l) { return SetInputWindow(l, 1, {800, 600, 300, 200}); },
     Frame({0x90, 1, 0x12, 1, 0x01, 0x2C, 0x03, 0x20, 0x00, 0xC8, 0x02, 0x58, 0x90})},
    {"LedTotalSize", [](ProcessorLink& l) { return SetLedTotalSize(l, 3840, 1080); },
     Frame({0x90, 1, 0x14, 0, 0x0F, 0x00, 0x04, 0x38, 0, 0, 0, 0, 0x90})},
    {"LedTotalSizeCutTo16Bits", [](ProcessorLink& l) { return SetLedTotalSize(l, 0x12345, -1); },
     Frame({0x90, 1, 0x14, 0, 0x23, 0x45, 0xFF, 0xFF, 0, 0, 0, 0, 0x90})},
    {"UnitArea", [](ProcessorLink& l) { return SetUnitArea(l, {1920, 1080, 32, 8}); },
     Frame({0x90, 1, 0x15, 0, 0x00, 0x20, 0x07, 0x80, 0x00, 0x08, 0x04, 0x38, 0x90})},
    {"AutoCalculate", [](ProcessorLink& l) { return AutoCalculate(l); },
     Frame({0x90, 1, 0x16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"VgaAutoAdjust", [](ProcessorLink& l) { return VgaAutoAdjust(l); },
     Frame({0x90, 1, 0x17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"ResetDevice", [](ProcessorLink& l) { return ResetDevice(l); },
     Frame({0x90, 1, 0x18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"LanguageChinese", [](ProcessorLink& l) { return SetLanguage(l, 1); },
     Frame({0x90, 1, 0x19, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"Out4Resolution", [](ProcessorLink& l) { return SetOut4Resolution(l, 1); },
     Frame({0x90, 1, 0x1B, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x90})},
    {"LayerBorder", [](ProcessorLink& l) { return SetLayerBorder(l, 1, {1, 0, 128, 255, 10}); },
     Frame({0x90, 1, 0x1D, 1, 1, 0, 128, 255, 10, 0, 0, 0, 0x90})},
    {"SingleByteCut", [](ProcessorLink& l) { return SetBrightness(l, 0x164); },
     Frame({0x90, 1, 0x08, 0, 0x64, 0, 0, 0, 0, 0, 0, 0, 0x90})},
};

class CommandFrameTest : public testing::TestWithParam<CommandCase> {};

// Each command leaves as exactly its frame, reports 13 bytes and pauses 200 ms, on both
// transports (the serial one also traces the frame).
TEST_P(CommandFrameTest, SendsTheCatalogueFrame) {
    // Link, peer, trace and clock are built anew for each transport, so the pause list and trace
    // count start empty. The link is declared before the peer attached to it and so outlives it.
    for (LinkPeer::Kind kind : {LinkPeer::kTcp, LinkPeer::kPty}) {
        ProcessorLink link;
        link.deviceId = 1;
        LinkPeer peer(link, kind);
        ASSERT_TRUE(peer.ok());
        TraceCapture trace;
        ScopedFakeClock clock;
        EXPECT_EQ(GetParam().send(link), 13);
        CommandFrame received{};
        ASSERT_TRUE(peer.ReadFrame(received));
        EXPECT_EQ(Bytes(received.begin(), received.end()), GetParam().expected);
        EXPECT_EQ(clock.clock.Requests(), std::vector<int>{kFramePauseMs});
        EXPECT_EQ(trace.Count("->"), kind == LinkPeer::kPty ? 1 : 0);
    }
}

// A full name reads LinkCatalogue/CommandFrameTest.SendsTheCatalogueFrame/Brightness75, so a
// filter can pick a single command.
INSTANTIATE_TEST_SUITE_P(LinkCatalogue, CommandFrameTest, testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Needs no link, since the builder's result is compared directly: the last two arguments land in
// bytes 3 and 4.
TEST(LinkFrameTest, ReadRequestForOutputWindowOfM2Slot1) {
    EXPECT_EQ(BuildFrame(1, kCmdReadState, kReadOutputWindow, 5),
              (CommandFrame{0x90, 1, 0xFE, 0x0A, 0x05, 0, 0, 0, 0, 0, 0, 0, 0x90}));
}

// The id changes between two sends on one open connection, so an id remembered from the time of
// connecting would fail the second check. 255 is the largest value the byte can hold.
TEST(LinkFrameTest, DeviceIdOfTheRecordGoesIntoEveryFrame) {
    ProcessorLink link;
    LinkPeer peer(link, LinkPeer::kTcp);
    ASSERT_TRUE(peer.ok());
    ScopedFakeClock clock;
    CommandFrame received{};
    link.deviceId = 7;
    Take(link);
    ASSERT_TRUE(peer.ReadFrame(received));
    EXPECT_EQ(received[1], 7);
    link.deviceId = 255;
    SetSwitchMode(link, 0);
    ASSERT_TRUE(peer.ReadFrame(received));
    EXPECT_EQ(received[1], 255);
}

// Twelve bytes are passed, but ten fit between the device id and the end marker. 0x13 and 1 to 9
// go out, 10 and 11 are dropped, and the send still reports 13.
TEST(LinkFrameTest, ByteSequenceLongerThanTenBytesKeepsTheEndMarker) {
    ProcessorLink link;
    link.deviceId = 1;
    LinkPeer peer(link, LinkPeer::kTcp);
    ASSERT_TRUE(peer.ok());
    ScopedFakeClock clock;
    EXPECT_EQ(SendByteSequence(link, {0x13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), 13);
    CommandFrame received{};
    ASSERT_TRUE(peer.ReadFrame(received));
    EXPECT_EQ(received, (CommandFrame{0x90, 1, 0x13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x90}));
}

// The pause is the protocol's only flow control: it follows a failed write too.
TEST(LinkFrameTest, ClosedSerialPortSendsNothingPrintsNothingAndStillPauses) {
    ProcessorLink link;
    // Serial sends are the ones that are traced, so the empty trace below means something; over
    // TCP it would be empty in any case.
    link.transportKind = TransportKind::kSerial;
    TraceCapture trace;
    ScopedFakeClock clock;
    EXPECT_EQ(SendCommand(link, kCmdTake, 0, 0), 0);
    EXPECT_EQ(SendByteSequence(link, {kCmdSetTransition, 0, 1, 2}), 0);
    SendBuiltFrame(link, BuildFrame(1, kCmdReadState));
    EXPECT_EQ(trace.Text(), "");
    EXPECT_EQ(clock.clock.Requests(), (std::vector<int>{200, 200, 200}));
}

TEST(LinkFrameTest, SendToAPeerThatHungUpFailsWithoutSigpipe) {
    // Restore the default action so a SIGPIPE would end this test program.
    struct sigaction previous {};
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &defaults, &previous);
    ProcessorLink link;
    LinkPeer peer(link, LinkPeer::kTcp);
    ASSERT_TRUE(peer.ok());
    peer.Close();
    ScopedFakeClock clock;
    int last = 13;
    // The first writes after the close can still succeed, because TCP accepts bytes locally until
    // the far end's reset arrives. So it sends until a 0 comes back, and a link that kept
    // returning 13 would stop after 20 tries and fail the check below.
    for (int i = 0; i < 20 && last != 0; ++i) {
        last = Take(link);
    }
    EXPECT_EQ(last, 0);
    sigaction(SIGPIPE, &previous, nullptr);
    CloseTransport(link);
}

}  // namespace
