/*
 * Runs the command-line tool in-process against a simulated processor and checks what it prints,
 * how it exits and which frames it sends. Text mode gives a line per command and --json an object,
 * with failures told apart by message and by exit status: 2 for the link, 3 for a busy device.
 * Most tests go through Run, which clears the clock and the received frames, runs the tool and
 * waits for the simulator to catch up, so counts cover the latest run alone. Tests with dead or
 * foreign peers call RunTool directly.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <thread>

#include "ctl_connect.h"
#include "ctl_fixture.h"
#include "processor_link.h"
#include "serial_port_list.h"

namespace {

using Json = nlohmann::ordered_json;

// --- One line or one JSON object per command -------------------------------------------

TEST_F(CtlTest, TextSaysWhatWasDoneOnOneLine) {
    // The wait and read-back are named just for commands that have them, so the brightness line
    // below stops after the frame. Its argument shows up in the frame in hexadecimal: 75 is 4b.
    CtlResult input = Run(Tcp(), {"select-input", "hdmi"});
    ASSERT_EQ(input.status, 0) << input.err;
    EXPECT_EQ(input.out,
              "select-input hdmi: sent 90 01 01 00 01 00 00 00 00 00 00 00 90, waited 5000 ms, "
              "read the status back\n");
    CtlResult brightness = Run(Tcp(), {"set-brightness", "75"});
    EXPECT_EQ(brightness.out, "set-brightness 75: sent 90 01 08 00 4b 00 00 00 00 00 00 00 90\n");
}

TEST_F(CtlTest, JsonGivesFrameWaitAndTheRecordReadBack) {
    // Window 0 starts on input 1 and window 1 on input 4; TAKE brings 4 to window 0, so a record
    // read before the command would still show 1.
    Prepare([](SimState& s) { s.switchMode = 1, s.windowInput[0] = 1, s.windowInput[1] = 4; });
    CtlResult take = Run(Tcp(), {"--json", "take"});
    ASSERT_EQ(take.status, 0) << take.err;
    const Json t = Json::parse(take.out);
    EXPECT_EQ(t["command"], "take");
    EXPECT_EQ(t["frame"], "90 01 02 00 00 00 00 00 00 00 00 00 90");
    EXPECT_EQ(t["waitMs"], 2000);
    EXPECT_EQ(t["readBack"], "status");
    EXPECT_EQ(t["record"]["windowInput"][0], 4) << "the record after TAKE";

    CtlResult quick = Run(Tcp(), {"--json", "--no-wait", "select-preset", "2"});
    const Json q = Json::parse(quick.out);
    EXPECT_EQ(q["waitMs"], 0) << "the wait kept, not the catalogue's";
    // contains() instead of a lookup: on a const JSON object, operator[] requires the key to
    // exist.
    EXPECT_FALSE(q.contains("record")) << "no read-back without the wait";

    CtlResult plain = Run(Tcp(), {"--json", "set-contrast", "20"});
    const Json p = Json::parse(plain.out);
    // Arguments are reported as the strings that were typed, not as numbers.
    EXPECT_EQ(p["args"], Json::parse(R"(["20"])"));
    EXPECT_FALSE(p.contains("record"));

    const std::pair<const char*, const char*> readings[] = {
        {"probe", "idle"}, {"version", "version"}, {"status", "record"}};
    for (const auto& [command, key] : readings) {
        CtlResult r = Run(Tcp(), {"--json", command});
        ASSERT_EQ(r.status, 0) << command << r.err;
        EXPECT_TRUE(Json::parse(r.out).contains(key)) << command << ": " << r.out;
    }
}

// --- The countdown belongs to terminals ------------------------------------------------

TEST_F(CtlTest, CountdownOnlyOnATerminal) {
    CtlResult quiet = Run(Tcp(), {"set-pip", "on"});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("waiting"), std::string::npos);
    // The clock records the sleeps asked for, so an unbroken wait shows as one request of 8000 ms
    // and takes no such time in the test.
    EXPECT_EQ(clock_.clock.Count(8000), 1) << "one sleep when nobody watches";

    countdown_ = true;
    CtlResult shown = Run(Tcp(), {"select-preset", "1"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // The carriage return lets each count overwrite the one before on the same terminal line.
    EXPECT_NE(shown.err.find("\rwaiting 1 s for the processor …"), std::string::npos) << shown.err;
    CtlResult longer = Run(Tcp(), {"select-input", "sdi"});
    for (const char* text :
         {"waiting 5 s for the processor …", "waiting 1 s for the processor …"}) {
        EXPECT_NE(longer.err.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(clock_.clock.Count(1000), 5) << "the same 5000 ms, a second at a time";
    EXPECT_EQ(longer.out.find("waiting"), std::string::npos) << "standard output stays clean";
}

// --- status prints what was read ---------------------------------------------------------

TEST_F(CtlTest, StatusLeavesOutWhatTheModeDoesNotRead) {
    // An enabled blue border of width 3 on image 2, which the switcher's read-back never asks
    // for.
    Prepare([](SimState& s) { s.windowBorder[2] = {1, 0, 0, 255, 3}; });
    CtlResult text = Run(Tcp(), {"status"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.find("Window border"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("LED total"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Window 0: in 1920 x 1080"), std::string::npos) << text.out;
    const Json plain = Json::parse(Run(Tcp(), {"--json", "status"}).out)["record"];
    // A value that was not read keeps its key and is null, so a script can tell it from a real
    // zero; the text form drops the line altogether.
    EXPECT_TRUE(plain["windowBorder"][2].is_null());
    EXPECT_TRUE(plain["unitArea"].is_null());
    EXPECT_TRUE(plain["windowLayer"].is_null());

    CtlResult all = Run(Tcp(), {"status", "--all"});
    EXPECT_NE(all.out.find("Window border 2: on, RGB 0/0/255, width 3\n"), std::string::npos)
        << all.out;
    EXPECT_NE(all.out.find("Window 3: in "), std::string::npos) << all.out;
    // The option is accepted before the command as well as after it, as in the text run above.
    const Json every = Json::parse(Run(Tcp(), {"--json", "--all", "status"}).out)["record"];
    EXPECT_EQ(every["windowBorder"][2],
              Json::parse(R"({"enabled": 1, "red": 0, "green": 0, "blue": 255, "width": 3})"));
    EXPECT_FALSE(every["layerBorder"][1].is_null());
    EXPECT_EQ(every["layerOrder"], plain["layerOrder"]) << "--all keeps the mode's layer order";
}

// In this mode the read-back takes the border of the image at windowIndex, here 1, and leaves the
// border of image 0 null. The layer order 18 comes out as the layers 3, 2, 1, 0.
TEST_F(CtlTest, StatusShowsWhatTheMultiImageReadBackReads) {
    Prepare([](SimState& s) {
        s.appMode = 4;
        s.windowIndex = 1;
        s.windowBorder[1] = {1, 0, 0, 255, 3};
        s.layerOrder = 18;
    });
    const Json r = Json::parse(Run(Tcp(), {"--json", "status"}).out)["record"];
    EXPECT_EQ(r["windowBorder"][1]["width"], 3);
    EXPECT_TRUE(r["windowBorder"][0].is_null());
    EXPECT_EQ(r["windowLayer"], Json::parse("[3, 2, 1, 0]"));
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_FALSE(r["outputWindow"][slot].is_null()) << slot;
        EXPECT_TRUE(r["inputWindow"][slot].is_null()) << "images read only their output window";
    }
}

// --- The pages' busy check ---------------------------------------------------------------

struct BusyCase {
    std::vector<std::string> args;
    bool guarded;
};

const BusyCase kBusyCases[] = {
    {{"select-input", "hdmi"}, true},
    {{"take"}, true},
    {{"set-pip", "on"}, true},
    {{"set-switch-mode", "1"}, true},
    {{"set-layer-input", "1", "sdi"}, true},
    {{"set-image-input", "2", "dvi"}, true},
    {{"select-preset", "1"}, true},
    {{"vga-auto-adjust"}, true},
    {{"set-brightness", "10"}, false},
    {{"set-transition", "1", "2"}, false},
    {{"select-output", "1"}, false},
    {{"set-top-layer", "1"}, false},
};

class CtlBusy : public CtlTest, public testing::WithParamInterface<BusyCase> {
protected:
    void SetUp() override {
        // The base starts the simulator and sets the port that Tcp() needs, so it runs first.
        CtlTest::SetUp();
        SimOptions busy = sim_.Options();
        // Long, so that the busy state started by the reset below outlasts the runs of a test;
        // --no-wait keeps the tool from sitting out the reset's own wait.
        busy.busyMs = 60000;
        sim_.SetOptions(busy);
        ASSERT_EQ(Run(Tcp(), {"--no-wait", "reset-device"}).status, 0);
        ASSERT_TRUE(sim_.Busy());
    }
};

TEST_P(CtlBusy, GuardedCommandsAreRefusedUnlessForced) {
    const BusyCase& c = GetParam();
    CtlResult r = Run(Tcp(), c.args);
    if (!c.guarded) {
        EXPECT_EQ(r.status, 0) << r.err;
        // Read requests are filtered out, so this counts the command itself and not the reads made
        // on connecting.
        EXPECT_EQ(CommandFrames().size(), 1u) << "sent without a probe";
        return;
    }
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("Device working"), std::string::npos) << r.err;
    EXPECT_TRUE(CommandFrames().empty()) << "the command is not sent";
    std::vector<std::string> forced = c.args;
    forced.push_back("--force");
    // The processor is still busy here, so success shows that --force skips the refusal and sends
    // the same command once.
    CtlResult f = Run(Tcp(), forced);
    EXPECT_EQ(f.status, 0) << f.err;
    ASSERT_EQ(CommandFrames().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Commands, CtlBusy, testing::ValuesIn(kBusyCases));

TEST_F(CtlTest, BusyCheckPrecedesTheFrame) {
    CtlResult r = Run(Tcp(), {"select-input", "hdmi"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::array<uint8_t, 13>> frames = sim_.ReceivedFrames();
    // Finds the first select-input frame by its third byte. Stepping back one frame below relies
    // on the connect's read-back having sent requests before it.
    auto command = std::find_if(frames.begin(), frames.end(), [](auto& f) { return f[2] == 0x01; });
    ASSERT_NE(command, frames.end());
    EXPECT_EQ((*(command - 1))[2], 0xFE);
    EXPECT_EQ((*(command - 1))[3], 0x00) << "ReadyProbe is a status request";
}

TEST_F(CtlTest, ProbeOnALinkThatDiedAfterConnectingExitsWithTwo) {
    // The connection closes after the four requests of the connect's read-back.
    SimOptions dying = sim_.Options();
    dying.dropAfterFrames = 4;
    sim_.SetOptions(dying);
    // Calls RunTool directly because Tool waits until the simulator has received each frame sent,
    // and a frame sent into the closed connection may never arrive.
    CtlResult r = RunTool({"--tcp", "127.0.0.1:" + std::to_string(port_), "--id", "1", "probe"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no answer"), std::string::npos) << r.err;
}

TEST_F(CtlTest, ProbeReportsBusyWithThree) {
    SimOptions busy = sim_.Options();
    busy.busyMs = 60000;
    sim_.SetOptions(busy);
    ASSERT_EQ(Run(Tcp(), {"--no-wait", "vga-auto-adjust"}).status, 0);
    CtlResult r = Run(Tcp(), {"probe"});
    EXPECT_EQ(r.status, 3);
    // For probe, busy is the answer and goes to standard output, whereas a guarded command reports
    // it as an error.
    EXPECT_EQ(r.out, "busy\n");
}

// --- Refused, no answer, wrong device ID -----------------------------------------------

// A processor that answers every read whatever ID the frame carries, giving its own, 7.
class AnyIdPeer {
public:
    // The address leaves the port at 0, so the kernel picks a free one and getsockname reads it
    // back. Listening starts before the thread does, so a client may connect as soon as the
    // constructor returns, even if accept has not been reached.
    AnyIdPeer() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), length);
        listen(listener_, 1);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length);
        port = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            // Called once, so the first connection alone gets replies.
            const int fd = accept(listener_, nullptr, nullptr);
            uint8_t f[13];
            // MSG_WAITALL gathers a whole 13-byte frame however TCP splits it; a closed connection
            // gives a shorter count and ends the loop.
            while (fd >= 0 && recv(fd, f, 13, MSG_WAITALL) == 13) {
                uint8_t r[13] = {0x90, 7, 0xFE, f[3], 1, 6, 0, 0, 0, 0, 0, 0, 0x90};
                // Without MSG_NOSIGNAL, writing to a connection the tool has closed could raise
                // SIGPIPE and end the test program.
                send(fd, r, 13, MSG_NOSIGNAL);
            }
            if (fd >= 0)
                close(fd);
        });
    }
    ~AnyIdPeer() {
        // On Linux this wakes a thread still blocked in accept, so the join below returns even if
        // nobody ever connected.
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    int port = 0;

private:
    int listener_ = -1;
    std::thread thread_;
};

TEST_F(CtlTest, LinkFailuresAreToldApartAndExitWithTwo) {
    // A bound socket that never listens holds a port that refuses every connection.
    int holder = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&addr), length), 0);
    ASSERT_EQ(getsockname(holder, reinterpret_cast<sockaddr*>(&addr), &length), 0);
    const std::string refusing = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));

    AnyIdPeer other;
    const std::string otherAt = "127.0.0.1:" + std::to_string(other.port);
    // Accepts connections but never replies, which separates a silent device from a port that
    // cannot be opened.
    SimOptions o = sim_.Options();
    o.silent = true;
    Simulator mute(o);
    const std::string muteAt = "127.0.0.1:" + std::to_string(mute.ListenTcp());

    // The cases fail at successive stages: opening the port, getting any reply, matching the
    // device ID, and answering one particular read. ID 9 gets silence from the simulator, which is
    // addressed as 1, but a reply with ID 7 from AnyIdPeer.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--tcp", refusing, "--id", "1", "status"}, "refused: cannot open TCP "},
        {{"--serial", "/nonexistent/tty", "--id", "1", "status"},
         "refused: cannot open serial port /nonexistent/tty, device ID 1: no such port"},
        {{"--tcp", muteAt, "--id", "1", "probe"}, "no answer: TCP "},
        {{"--tcp", "127.0.0.1:" + std::to_string(port_), "--id", "9", "status"}, "no answer: TCP "},
        {{"--tcp", otherAt, "--id", "9", "set-brightness", "10"},
         "wrong device ID: the processor at TCP " + otherAt +
             ", device ID 9 answers as device ID 7"},
        {{"--tcp", "127.0.0.1:" + std::to_string(port_), "--id", "1", "read", "5", "0"},
         "no answer: no reply to read 5 0"},
    };
    for (const auto& c : cases) {
        CtlResult r = RunTool(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find("vuz460ctl: " + c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.message;
        // The same failure with --json puts its exit status into an object on standard output,
        // which text mode leaves empty.
        std::vector<std::string> json = c.args;
        json.insert(json.begin(), "--json");
        CtlResult j = RunTool(json);
        EXPECT_EQ(Json::parse(j.out)["exit"], 2) << c.message;
    }
    // Held open until now so that no other program could take the port and start answering.
    close(holder);
}

// A refused serial port says why as the Communication page does; root, who runs the tests,
// may open any device, so the refusals are given as the open reports them.
TEST(CtlSerialRefusal, NamesTheCauseAndTheDialoutGroup) {
    // Three errors have wording of their own; another, such as EIO, falls back to the system's
    // text, and 0 means no error and gives an empty reason.
    const std::pair<int, const char*> cases[] = {
        {EACCES,
         "permission denied: the user must be in the dialout group (sudo usermod -aG "
         "dialout $USER, then log in again)"},
        {EBUSY, "the port is in use by another program"},
        {ENOENT, "no such port"},
        {EIO, "Input/output error"},
        {0, ""},
    };
    ProcessorLink link;
    link.transportKind = TransportKind::kSerial;
    for (const auto& [error, reason] : cases) {
        // Set directly, with no open attempted, so one link can serve all the cases.
        link.serial.openError = error;
        EXPECT_EQ(SerialRefusal(link), reason) << error;
    }
}

// `ports` lists what the Communication page lists, without opening any link, also where no
// settings file names a transport.
TEST(CtlPorts, ListsTheSerialPortsAsTheCommunicationPageDoes) {
    // Replaces the port search with a fixed list, so the result does not depend on the machine
    // running the test.
    SetSerialPortSource([] {
        return std::vector<SerialPortEntry>{
            {"/dev/ttyS0", "16550A", ""},
            {"/dev/ttyUSB0", "FT232R USB UART", "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"},
        };
    });
    const CtlResult text = RunTool({"ports"});
    EXPECT_EQ(text.status, 0) << text.err;
    // The first port has no stable name, and its line ends after the description without a
    // trailing space.
    EXPECT_EQ(text.out,
              "/dev/ttyS0 (16550A)\n"
              "/dev/ttyUSB0 (FT232R USB UART) /dev/serial/by-id/usb-FTDI_FT232R-if00-port0\n");

    const CtlResult json = RunTool({"ports", "--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    // The result is an array with an object per port, not the single object that other commands
    // print.
    const nlohmann::json list = nlohmann::json::parse(json.out);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]["path"], "/dev/ttyUSB0");
    EXPECT_EQ(list[1]["stableName"], "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0");
    // The source is shared by the process, so the fixed list is taken out again before other tests
    // run.
    SetSerialPortSource(nullptr);
}

}  // namespace
