/*
 * Runs a ProcessorLink against a Simulator over loopback TCP or a pseudo-terminal and checks what
 * the read-back asks for, how long it waits and what ends up in the link. A test first shapes the
 * simulator's state, then Attach writes the address into the link, and Connect opens the transport
 * and reads the state back. The other tests open the transport themselves to call one read-back
 * function, or make the connect fail. ScopedFakeClock has to be in place before the call under
 * test, because the recorded waits show how many requests and reply polls took place.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "connect.h"
#include "fake_clock.h"
#include "frame.h"
#include "processor_link.h"
#include "readback.h"
#include "simulator.h"
#include "tcp_socket.h"
#include "trace_capture.h"

namespace {

enum class Via { kTcp, kPty };

// Bytes 3 and 4 of a read frame. The defaulted comparison lets a whole sequence be checked with
// one EXPECT_EQ, order included.
struct Request {
    int subCode, index;
    bool operator==(const Request&) const = default;
};

// Used by the test framework when a sequence differs. The numbers come out in decimal, so sub-code
// 0x0A reads as 10.
std::ostream& operator<<(std::ostream& out, const Request& r) {
    return out << "{" << r.subCode << ", " << r.index << "}";
}

// The read requests the simulator received, checked to be well-formed frames for `deviceId`.
std::vector<Request> Requests(const Simulator& sim, int deviceId) {
    std::vector<Request> requests;
    // The checks must be EXPECT, since a fatal assertion cannot be used in a function that returns
    // a value. A malformed frame is reported and still added to the result.
    for (const auto& f : sim.ReceivedFrames()) {
        EXPECT_EQ(f[0], 0x90);
        EXPECT_EQ(f[1], deviceId);
        EXPECT_EQ(f[2], 0xFE);
        for (int i = 5; i < 12; ++i) {
            EXPECT_EQ(f[i], 0) << i;
        }
        EXPECT_EQ(f[12], 0x90);
        requests.push_back({f[3], f[4]});
    }
    return requests;
}

// The link and the simulator have separate rectangle types, so they are compared field by field.
void ExpectRect(const WindowRect& got, const SimRect& want, const std::string& what) {
    EXPECT_EQ(got.width, want.width) << what;
    EXPECT_EQ(got.height, want.height) << what;
    EXPECT_EQ(got.hStart, want.hStart) << what;
    EXPECT_EQ(got.vStart, want.vStart) << what;
}

void ExpectBorder(const BorderSetting& got, const SimBorder& want, const std::string& what) {
    EXPECT_EQ(got.enabled, want.enabled) << what;
    EXPECT_EQ(got.red, want.red) << what;
    EXPECT_EQ(got.green, want.green) << what;
    EXPECT_EQ(got.blue, want.blue) << what;
    EXPECT_EQ(got.width, want.width) << what;
}

// Points `link` at the simulator over the chosen transport.
bool Attach(Simulator& sim, ProcessorLink& link, Via via) {
    // Nothing is opened on the link's side here; the caller does that with Connect or
    // OpenTransport. An empty name or a port of 0 or less means the simulator could not offer the
    // transport.
    if (via == Via::kPty) {
        link.transportKind = TransportKind::kSerial;
        link.serial.comName = sim.OpenPty();
        return !link.serial.comName.empty();
    }
    link.transportKind = TransportKind::kTcp;
    // INADDR_LOOPBACK is in host byte order, and that is how the link holds the address.
    link.tcp.ipAddress = INADDR_LOOPBACK;
    link.tcp.tcpPort = sim.ListenTcp();
    return link.tcp.tcpPort > 0;
}

// The indexes are what the simulator reports in its status. The requests are listed in the order
// they must arrive.
struct ModeCase {
    const char* name;
    int appMode, pip, presetIndex, windowIndex;
    std::vector<Request> requests;
};

// Mosaic reads ask for entry preset * 4 + window, so preset 1 with window 1 gives 5 and preset 3
// with window 3 gives 15. The image modes read the window border by window number first, then the
// windows from preset * 4 on, which is 4 to 7 for preset 1. Layer reads count two slots per preset
// instead: preset 2 asks for 4 and 5, although the values are stored in entries 8 and 9.
const ModeCase kModeCases[] = {
    // The switcher without PIP reads memory 0, slot 0, whatever the status said.
    {"SwitcherPipOff", 0, 0, 2, 1, {{0x00, 0}, {0x08, 0}, {0x09, 0}, {0x0A, 0}}},
    // The layer replies set windowIndex to the top layer (PIP here), which the border read uses.
    {"SwitcherPipOn",
     0,
     1,
     2,
     1,
     {{0x00, 0}, {0x08, 0}, {0x06, 4}, {0x06, 5}, {0x07, 4}, {0x07, 5}, {0x0E, 1}}},
    {"TwoMosaic", 1, 0, 1, 1, {{0x00, 0}, {0x08, 0}, {0x09, 5}, {0x0A, 5}, {0x0B, 5}, {0x0C, 5}}},
    {"ThreeMosaic", 2, 0, 0, 2, {{0x00, 0}, {0x08, 0}, {0x09, 2}, {0x0A, 2}, {0x0B, 2}, {0x0C, 2}}},
    {"FourMosaic",
     3,
     0,
     3,
     3,
     {{0x00, 0}, {0x08, 0}, {0x09, 15}, {0x0A, 15}, {0x0B, 15}, {0x0C, 15}}},
    {"FourImages",
     4,
     0,
     1,
     2,
     {{0x00, 0}, {0x08, 0}, {0x0D, 2}, {0x0A, 4}, {0x0A, 5}, {0x0A, 6}, {0x0A, 7}}},
    {"ThreeImages", 5, 0, 1, 1, {{0x00, 0}, {0x08, 0}, {0x0D, 1}, {0x0A, 4}, {0x0A, 5}, {0x0A, 6}}},
};

// Seven mode cases over two transports make 14 tests.
class ConnectTest : public testing::TestWithParam<std::tuple<ModeCase, Via>> {};

TEST_P(ConnectTest, ReadsBackTheProcessorState) {
    const auto& [c, via] = GetParam();
    SimOptions options;
    options.appMode = c.appMode;
    options.pip = c.pip;
    Simulator sim(options);
    // The state is copied, changed and put back before the connect. Fields that are not touched
    // keep the simulator's own values and are compared with this copy later.
    SimState state = sim.State();
    state.presetIndex = c.presetIndex;
    state.windowIndex = c.windowIndex;
    // Order 18 puts four images on layers 3, 2, 1, 0, and order 3 puts three images on 1, 0, 2;
    // both are checked at the end. In the switcher the order names the top layer, so it is 1 with
    // PIP on.
    state.layerOrder = c.appMode == 4 ? 18 : c.appMode == 5 ? 3 : c.pip;
    state.windowInput = {4, 3, 1, 0};
    state.brightness = 75;
    state.outputBrightness = 20;
    state.language = 1;
    state.windowBorder[c.windowIndex] = {1, 10, 20, 30, 4};
    // There are only two layers, hence the remainder: window 3 would fall on layer 1.
    state.layerBorder[c.windowIndex % 2] = {1, 40, 50, 60, 6};
    sim.SetState(state);

    ProcessorLink link;
    link.deviceId = 1;
    ASSERT_TRUE(Attach(sim, link, via));
    TraceCapture trace;
    ScopedFakeClock clock;
    ASSERT_EQ(Connect(link), 1);
    EXPECT_EQ(link.connected, 1);
    EXPECT_EQ(Requests(sim, 1), c.requests);
    // Every request is followed by the 200 ms pause; the rest are reply polls.
    EXPECT_EQ(clock.clock.Count(kFramePauseMs), static_cast<int>(c.requests.size()));
    // The two counts add up to the full number of waits, so no wait of another length was
    // requested.
    EXPECT_EQ(clock.clock.Count(kFramePauseMs) + clock.clock.Count(kReplyPollMs),
              static_cast<int>(clock.clock.Requests().size()));
    if (via == Via::kPty) {
        EXPECT_EQ(trace.Count("->"), static_cast<int>(c.requests.size()));
        // One reply may be read in several pieces, each with its own trace entry, so only a lower
        // bound holds.
        EXPECT_GE(trace.Count("<-"), static_cast<int>(c.requests.size()));
    }

    EXPECT_EQ(link.appMode, c.appMode);
    EXPECT_EQ(link.pipEnabled, c.pip);
    // Resolution 6 comes from the simulator's default state and fixes the canvas at 2000 by 1112.
    EXPECT_EQ(link.resolution, 6);
    EXPECT_EQ(link.language, 1);
    EXPECT_EQ(link.inputCanvasWidth, 2000);
    EXPECT_EQ(link.outputCanvasHeight, 1112);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(link.windowInput[i], state.windowInput[i]) << i;
    }
    EXPECT_EQ(link.brightness, 75);
    EXPECT_EQ(link.contrast, state.contrast);
    EXPECT_EQ(link.colour, state.colour);
    EXPECT_EQ(link.outputBrightness, 20);

    // Both sides keep four entries per preset.
    const int base = c.presetIndex * 4;
    const int entry = base + c.windowIndex;
    switch (c.appMode) {
        case 0:
            if (c.pip) {
                EXPECT_EQ(link.presetIndex, c.presetIndex);
                for (int slot : {0, 1}) {
                    ExpectRect(link.inputWindow[base + slot], state.inputWindow[base + slot],
                               "input " + std::to_string(slot));
                    ExpectRect(link.outputWindow[base + slot], state.outputWindow[base + slot],
                               "output " + std::to_string(slot));
                }
                // These come from the layer replies, not from the status.
                EXPECT_EQ(link.layerOrder, 1);
                EXPECT_EQ(link.windowIndex, 1);
                ExpectBorder(link.layerBorder[1], state.layerBorder[1], "layer border");
            } else {
                // The status reported preset 2 and window 1, and the read-back must have replaced
                // both with 0.
                EXPECT_EQ(link.presetIndex, 0);
                EXPECT_EQ(link.windowIndex, 0);
                ExpectRect(link.inputWindow[0], state.inputWindow[0], "input");
                ExpectRect(link.outputWindow[0], state.outputWindow[0], "output");
            }
            break;
        case 1:
        case 2:
        case 3:
            EXPECT_EQ(link.presetIndex, c.presetIndex);
            EXPECT_EQ(link.windowIndex, c.windowIndex);
            ExpectRect(link.inputWindow[entry], state.inputWindow[entry], "input");
            ExpectRect(link.outputWindow[entry], state.outputWindow[entry], "output");
            EXPECT_EQ(link.ledTotalWidth, state.ledTotalWidth);
            EXPECT_EQ(link.ledTotalHeight, state.ledTotalHeight);
            // The simulator holds a unit area per entry while the link has a single one, which
            // carries the entry just read.
            ExpectRect(link.unitArea, state.unitArea[entry], "unit area");
            break;
        default: {
            const int images = c.appMode == 4 ? 4 : 3;
            for (int k = 0; k < images; ++k) {
                ExpectRect(link.outputWindow[base + k], state.outputWindow[base + k],
                           "image " + std::to_string(k));
            }
            // The image window reads move windowIndex along, so it ends on the last image. The
            // border was requested before them, which is why it is found under the window number
            // from the status: window 2 with four images, while the index ends at 3.
            EXPECT_EQ(link.windowIndex, images - 1);
            ExpectBorder(link.windowBorder[c.windowIndex], state.windowBorder[c.windowIndex],
                         "window border");
            EXPECT_EQ(link.layerOrder, state.layerOrder);
            // With three images the fourth place keeps the value 3.
            const std::array<int, 4> layers =
                c.appMode == 4 ? std::array<int, 4>{3, 2, 1, 0} : std::array<int, 4>{1, 0, 2, 3};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(link.windowLayer[i], layers[i]) << i;
            }
            break;
        }
    }
    CloseTransport(link);
}

// Each name joins mode and transport, as in FourImagesPty. Names must be unique and may hold no
// punctuation.
INSTANTIATE_TEST_SUITE_P(LinkConnectModes, ConnectTest,
                         testing::Combine(testing::ValuesIn(kModeCases),
                                          testing::Values(Via::kTcp, Via::kPty)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Via::kTcp ? "Tcp" : "Pty");
                         });

// Only the status, the picture and the switcher's four layer reads decide the result; a read
// that goes unanswered ends the sequence there, and what was decoded before it stays.
TEST(LinkReadbackTest, FullReadbackThatStopsHalfWay) {
    // `answered` is the number of frames the simulator replies to before it falls silent. With PIP
    // on, 4 covers the status, the picture and two layer windows, so the fifth request fails and
    // the result is 0; with 6 only the border is missing and the result is 1. Two rows send two
    // requests more than were answered, because a failed output window or window border read does
    // not keep the next group from being tried.
    const struct {
        const char* name;
        int appMode, pip, answered, result;
        int requests;  // sent, the unanswered one included
    } cases[] = {
        {"no picture", 0, 0, 1, 0, 2},
        {"third layer window", 0, 1, 4, 0, 5},
        {"layer border", 0, 1, 6, 1, 7},
        {"window pair", 0, 0, 2, 1, 3},
        {"mosaic read", 2, 0, 4, 1, 5},
        {"output window, then the mosaic read", 3, 0, 3, 1, 5},
        {"window border, then the first image", 4, 0, 2, 1, 4},
        {"second image window", 5, 0, 4, 1, 5},
    };
    for (const auto& c : cases) {
        SimOptions options;
        options.appMode = c.appMode;
        options.pip = c.pip;
        options.dropAfterFrames = c.answered;
        Simulator sim(options);
        SimState state = sim.State();
        state.brightness = 75;
        sim.SetState(state);
        ProcessorLink link;
        link.deviceId = 1;
        ASSERT_TRUE(Attach(sim, link, Via::kTcp));
        // Connect would run a read-back of its own and use up the answered frames, so only the
        // transport is opened.
        ASSERT_EQ(OpenTransport(link), 1);
        ScopedFakeClock clock;
        EXPECT_EQ(FullReadback(link), c.result) << c.name;
        // One pause belongs to each request sent, so the pauses count the requests, answered or
        // not.
        EXPECT_EQ(clock.clock.Count(kFramePauseMs), c.requests) << c.name;
        EXPECT_EQ(link.appMode, c.appMode) << c.name;
        // Brightness arrives with the picture, the second reply, so it stays 0 when only the
        // status was answered.
        EXPECT_EQ(link.brightness, c.answered >= 2 ? 75 : 0) << c.name;
        CloseTransport(link);
    }
}

// The picture read adds the border of the selected layer or image where the mode has one.
TEST(LinkReadbackTest, PictureReadAndItsBorderRead) {
    const struct {
        int appMode, pip;
        std::vector<Request> requests;
    } cases[] = {
        {0, 0, {{0x08, 0}}},
        {0, 1, {{0x08, 0}, {0x0E, 1}}},
        {2, 0, {{0x08, 0}}},
        {4, 0, {{0x08, 0}, {0x0D, 1}}},
        {5, 0, {{0x08, 0}, {0x0D, 1}}},
    };
    for (const auto& c : cases) {
        SimOptions options;
        options.appMode = c.appMode;
        options.pip = c.pip;
        Simulator sim(options);
        SimState state = sim.State();
        state.contrast = 60;
        state.windowBorder[1] = {1, 10, 20, 30, 4};
        state.layerBorder[1] = {1, 40, 50, 60, 6};
        sim.SetState(state);
        ProcessorLink link;
        link.deviceId = 1;
        ASSERT_TRUE(Attach(sim, link, Via::kTcp));
        ASSERT_EQ(OpenTransport(link), 1);
        // No status is read here, so the fields that decide whether and which border is read are
        // set by hand.
        link.appMode = c.appMode;
        link.pipEnabled = c.pip;
        link.windowIndex = 1;
        ScopedFakeClock clock;
        EXPECT_EQ(PictureRead(link), 1) << c.appMode;
        EXPECT_EQ(link.contrast, 60) << c.appMode;
        EXPECT_EQ(Requests(sim, 1), c.requests) << c.appMode;
        EXPECT_EQ(link.layerBorder[1].width, c.pip ? 6 : 0) << c.appMode;
        // Only the border that belongs to the mode may be filled: width 4 with several images,
        // width 6 with PIP, otherwise 0.
        EXPECT_EQ(link.windowBorder[1].width, c.appMode >= 4 ? 4 : 0) << c.appMode;

        // A request that goes unanswered decodes nothing.
        sim.ClearReceived();
        // The first read left 60 here, so a zero that survives shows that nothing was stored.
        link.contrast = 0;
        // The simulator has ID 1. It records the frame for ID 2 but does not reply, and no border
        // request may follow.
        link.deviceId = 2;
        EXPECT_EQ(PictureRead(link), 0) << c.appMode;
        EXPECT_EQ(link.contrast, 0) << c.appMode;
        EXPECT_EQ(Requests(sim, 2), (std::vector<Request>{{0x08, 0}})) << c.appMode;
        CloseTransport(link);
    }
}

TEST(LinkConnectFailureTest, ProcessorThatNeverAnswersIsClosedAgain) {
    for (Via via : {Via::kTcp, Via::kPty}) {
        SimOptions options;
        options.silent = true;
        Simulator sim(options);
        ProcessorLink link;
        link.deviceId = 1;
        ASSERT_TRUE(Attach(sim, link, via));
        TraceCapture trace;
        ScopedFakeClock clock;
        EXPECT_EQ(Connect(link), 0);
        EXPECT_EQ(link.connected, 0);
        EXPECT_EQ(link.transport, nullptr);
        // The whole wait sequence is fixed: one pause after the status request, then the full run
        // of reply polls. A retry or a second request would make it longer.
        std::vector<int> expected{kFramePauseMs};
        expected.insert(expected.end(), kReplyPolls, kReplyPollMs);
        EXPECT_EQ(clock.clock.Requests(), expected);
    }
}

TEST(LinkConnectFailureTest, OtherDeviceIdGetsNoAnswer) {
    Simulator sim;  // device ID 1
    ProcessorLink link;
    link.deviceId = 2;
    ASSERT_TRUE(Attach(sim, link, Via::kTcp));
    ScopedFakeClock clock;
    EXPECT_EQ(Connect(link), 0);
    EXPECT_EQ(link.connected, 0);
    // The status request did arrive, and without an answer to it nothing else is asked.
    EXPECT_EQ(Requests(sim, 2), (std::vector<Request>{{0x00, 0}}));
}

// A port nobody listens on.
int RefusedPort() {
    // Binding to port 0 lets the system choose a free port, getsockname tells which one, and
    // closing without ever listening leaves it refusing connections.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

// The refusal must fail the connect at once, not pass as a link that then stays silent.
TEST(LinkConnectFailureTest, RefusedPortFailsWithoutReadBack) {
    ProcessorLink link;
    link.deviceId = 1;
    link.tcp.ipAddress = INADDR_LOOPBACK;
    link.tcp.tcpPort = RefusedPort();
    TraceCapture trace;
    ScopedFakeClock clock;
    EXPECT_EQ(Connect(link), 0);
    EXPECT_EQ(link.connected, 0);
    EXPECT_EQ(link.transport, nullptr);
    // No wait at all means the read-back was never started.
    EXPECT_TRUE(clock.clock.Requests().empty());
    CTcpSocket socket;
    // The lower-level call must also leave the socket without a handle.
    EXPECT_EQ(OpenTcp(socket, INADDR_LOOPBACK, link.tcp.tcpPort), 0);
    EXPECT_EQ(socket.handle, -1);
}

// Ports outside 0..65535 fail without any network activity, even where their low 16 bits
// would name a port that is listening.
TEST(LinkConnectFailureTest, PortOutOfRangeFailsWithoutTrying) {
    Simulator sim;
    const int port = sim.ListenTcp();
    ASSERT_GT(port, 0);
    // If the listening port were 40000, then 105536 and -25536 would both shrink to 40000 in 16
    // bits and reach the simulator.
    for (int tcpPort : {65536, 65536 + port, port - 65536, -1}) {
        ProcessorLink link;
        link.deviceId = 1;
        link.tcp.ipAddress = INADDR_LOOPBACK;
        link.tcp.tcpPort = tcpPort;
        ScopedFakeClock clock;
        EXPECT_EQ(Connect(link), 0) << tcpPort;
        EXPECT_EQ(link.connected, 0);
        EXPECT_EQ(link.transport, nullptr);
        EXPECT_TRUE(clock.clock.Requests().empty()) << tcpPort;
    }
    EXPECT_TRUE(sim.ReceivedFrames().empty());
}

TEST(LinkConnectFailureTest, MissingSerialPortFails) {
    ProcessorLink link;
    link.transportKind = TransportKind::kSerial;
    link.serial.comName = "/dev/vuz460-no-such-port";
    TraceCapture trace;
    ScopedFakeClock clock;
    EXPECT_EQ(Connect(link), 0);
    EXPECT_EQ(link.connected, 0);
    // The system error is kept in the link, and SerialConnectFailure gives the matching reason for
    // it.
    EXPECT_EQ(link.serial.openError, ENOENT);
    EXPECT_EQ(SerialConnectFailure(link), SerialFailure::kNoSuchPort);
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning and leaves the rest of the text open.
    EXPECT_EQ(trace.Text().rfind("CreateFile Error\nGetLastError: ", 0), 0u);
    EXPECT_TRUE(clock.clock.Requests().empty());
}

// The reason the pages show comes from the failed open; a later good connect clears it.
TEST(LinkConnectFailureTest, PortHeldByAnotherLinkIsInUse) {
    Simulator sim;
    ProcessorLink first;
    first.deviceId = 1;
    ASSERT_TRUE(Attach(sim, first, Via::kPty));
    TraceCapture trace;
    ScopedFakeClock clock;
    // Must succeed, as it is this open link that holds the port.
    ASSERT_EQ(Connect(first), 1);
    ProcessorLink second;
    second.deviceId = 1;
    second.transportKind = TransportKind::kSerial;
    second.serial.comName = first.serial.comName;
    EXPECT_EQ(Connect(second), 0);
    EXPECT_EQ(SerialConnectFailure(second), SerialFailure::kInUse);
    EXPECT_FALSE(SerialFailureText(second).empty());
    first.connected = 0;
    // The port has to be released before the second link can open it.
    CloseTransport(first);
    EXPECT_EQ(Connect(second), 1);
    EXPECT_EQ(SerialConnectFailure(second), SerialFailure::kNone);
    EXPECT_EQ(SerialFailureText(second), "");
    CloseTransport(second);
}

// Serial replies that the driver hands over in two pieces.
TEST(LinkConnectTraceTest, SplitRepliesOverThePtyAreGatheredAndTracedPerPiece) {
    SimOptions options;
    // The two pieces add up to the 13 bytes of a reply.
    options.chunks = {5, 8};
    // Well above the 30 ms of real time a poll takes below, so each piece is read on its own.
    options.chunkPauseMs = 80;
    Simulator sim(options);
    ProcessorLink link;
    link.deviceId = 1;
    ASSERT_TRUE(Attach(sim, link, Via::kPty));
    TraceCapture trace;
    ScopedFakeClock clock(10);
    ASSERT_EQ(Connect(link), 1);
    const int requests = static_cast<int>(sim.ReceivedFrames().size());
    EXPECT_EQ(requests, 4);  // switcher without PIP
    EXPECT_EQ(trace.Count("->"), requests);
    // Four requests with two pieces each make eight received entries.
    EXPECT_EQ(trace.Count("<-"), 2 * requests);
    // The resolution is byte 5, the first byte of the second piece, so the right value needs both
    // pieces joined.
    EXPECT_EQ(link.resolution, 6);
    CloseTransport(link);
}

TEST(LinkConnectTest, ConnectingAgainReplacesTheOpenLink) {
    for (Via via : {Via::kTcp, Via::kPty}) {
        Simulator sim;
        ProcessorLink link;
        link.deviceId = 1;
        ASSERT_TRUE(Attach(sim, link, via));
        TraceCapture trace;
        ScopedFakeClock clock;
        ASSERT_EQ(Connect(link), 1);
        // Called while the link is still open. The previous transport must be released first,
        // since a serial port that is still held would be reported as in use.
        EXPECT_EQ(Connect(link), 1);
        EXPECT_EQ(link.connected, 1);
        EXPECT_EQ(CloseTransport(link), 1);
        EXPECT_EQ(link.transport, nullptr);
    }
}

}  // namespace
