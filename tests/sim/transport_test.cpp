/*
 * Drives the simulator from outside with raw 13-byte frames and checks the reply bytes, the
 * recorded frames and the resulting state. The parameterised cases share a fixture that opens the
 * line on first use and switches faults on through the simulator's options. The closing cases
 * build their own simulator for matters of one transport alone: exclusive mode on a terminal,
 * parallel clients and address checks on TCP. Waits and limits run in real time.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "sim_client.h"
#include "simulator.h"

namespace {

using Bytes = std::vector<uint8_t>;
using SteadyClock = std::chrono::steady_clock;

const Bytes kStatusRequest = SimReadBytes(0x00);

// Every transport case runs over TCP and over a pseudo-terminal.
class SimTransport : public testing::TestWithParam<bool> {
protected:
    bool pty() const { return GetParam(); }

    SimClient Connect() {
        if (pty()) {
            // The line is opened on the first call and kept, so a second client of the same test
            // reaches the same terminal or port.
            if (ptyPath_.empty())
                ptyPath_ = sim_.OpenPty();
            return SimClient::Pty(ptyPath_);
        }
        if (port_ <= 0)
            port_ = sim_.ListenTcp();
        return SimClient::Tcp(port_);
    }

    void SetFaults(const std::function<void(SimOptions&)>& change) {
        // Starts from the current options, so faults set earlier stay in place.
        SimOptions o = sim_.Options();
        change(o);
        sim_.SetOptions(o);
    }

    Simulator sim_;
    int port_ = -1;
    std::string ptyPath_;
};

TEST_P(SimTransport, AnswersAReadAndAppliesACommand) {
    SimClient client = Connect();
    ASSERT_TRUE(client.ok());
    Bytes reply = client.Request(kStatusRequest);
    ASSERT_EQ(reply.size(), 13u);
    EXPECT_EQ(reply[0], 0x90);
    EXPECT_EQ(reply[3], 0x00);
    EXPECT_EQ(reply[5], 6);
    client.Write(SimFrameBytes(1, 0x08, {0, 75}));
    Bytes picture = client.Request(SimReadBytes(0x08));
    ASSERT_EQ(picture.size(), 13u);
    EXPECT_EQ(picture[4], 75);
    EXPECT_EQ(sim_.ReceivedFrames().size(), 3u);
}

TEST_P(SimTransport, WaitReceivedCoversTheTripAcrossTheTransport) {
    SimClient client = Connect();
    EXPECT_FALSE(sim_.WaitReceived(1, 50));
    client.Write(SimFrameBytes(1, 0x19, {1}));
    client.Write(SimFrameBytes(1, 0x1B, {1}));
    EXPECT_TRUE(sim_.WaitReceived(2));
    // No reply is read here, so the wait alone puts this look at the state after both frames.
    EXPECT_EQ(sim_.State().out4Mode, 1);
}

TEST_P(SimTransport, FramesSplitOrPrecededByNoiseAreStillFrames) {
    SimClient client = Connect();
    // The last noise byte is a false start: counted from it, the thirteenth byte would be byte 11
    // of the request, which is 0 and not 0x90, so the search has to move on to the real start.
    client.Write(Bytes{0x00, 0x13, 0x90});
    client.Write(Bytes(kStatusRequest.begin(), kStatusRequest.begin() + 4));
    EXPECT_TRUE(client.ReadSome(50).empty());
    client.Write(Bytes(kStatusRequest.begin() + 4, kStatusRequest.end()));
    Bytes reply = client.Read(13);
    ASSERT_EQ(reply.size(), 13u);
    EXPECT_EQ(reply[3], 0x00);
    auto frames = sim_.ReceivedFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Bytes(frames[0].begin(), frames[0].end()), kStatusRequest);
}

TEST_P(SimTransport, OnlyItsOwnDeviceIdIsAnswered) {
    SimClient client = Connect();
    client.Write(SimReadBytes(0x00, 0, 2));
    EXPECT_TRUE(client.Read(13, 200).empty());
    EXPECT_EQ(client.Request(SimReadBytes(0x00, 0, 1)).size(), 13u);
}

TEST_P(SimTransport, RepliesComeInTheConfiguredChunks) {
    SetFaults([](SimOptions& o) {
        o.chunks = {5, 8};
        // The pause keeps the chunks apart: ReadSome returns with whatever is there, so without a
        // gap both could arrive as one piece of 13 bytes.
        o.chunkPauseMs = 150;
    });
    SimClient client = Connect();
    client.Write(kStatusRequest);
    std::vector<Bytes> pieces;
    Bytes reply = client.Read(13, 2000, &pieces);
    ASSERT_EQ(reply.size(), 13u);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 5u);
    EXPECT_EQ(pieces[1].size(), 8u);
    EXPECT_EQ(reply[0], 0x90);
    EXPECT_EQ(reply[12], 0x90);
}

TEST_P(SimTransport, GarbageComesBeforeTheReply) {
    SetFaults([](SimOptions& o) { o.garbageBytes = 3; });
    SimClient client = Connect();
    client.Write(kStatusRequest);
    // 3 garbage bytes and 13 of the frame make 16, which puts the frame's first byte at index 3
    // and its last at 15.
    Bytes got = client.Read(16);
    ASSERT_EQ(got.size(), 16u);
    EXPECT_NE(got[0], 0x90);
    EXPECT_EQ(got[3], 0x90);
    EXPECT_EQ(got[15], 0x90);
}

TEST_P(SimTransport, DelayedReplies) {
    SetFaults([](SimOptions& o) { o.delayMs = 400; });
    SimClient client = Connect();
    auto start = SteadyClock::now();
    client.Write(kStatusRequest);
    // Gives up 150 ms before the reply is due. A time-out does not mark the client closed, so the
    // next Read can still collect the reply to this same request.
    EXPECT_TRUE(client.Read(13, 250).empty());
    EXPECT_EQ(client.Read(13, 2000).size(), 13u);
    EXPECT_GE(SteadyClock::now() - start, std::chrono::milliseconds(400));
}

TEST_P(SimTransport, SilentProcessorStillTakesCommands) {
    SetFaults([](SimOptions& o) { o.silent = true; });
    SimClient client = Connect();
    client.Write(SimFrameBytes(1, 0x08, {0, 12}));
    // The time-out also gives the simulator time to apply the brightness command before its state
    // is looked at.
    EXPECT_TRUE(client.Request(kStatusRequest, 300).empty());
    EXPECT_EQ(sim_.State().brightness, 12);
    SetFaults([](SimOptions& o) { o.silent = false; });
    EXPECT_EQ(client.Request(kStatusRequest).size(), 13u);
}

TEST_P(SimTransport, ConnectionDroppedAfterItsFrames) {
    SetFaults([](SimOptions& o) { o.dropAfterFrames = 2; });
    SimClient client = Connect();
    EXPECT_EQ(client.Request(kStatusRequest).size(), 13u);
    EXPECT_EQ(client.Request(kStatusRequest).size(), 13u);
    // The third frame is past the limit of two: it gets no reply, the client sees the stream end,
    // and the frame is not recorded.
    client.Write(kStatusRequest);
    EXPECT_TRUE(client.Read(13, 500).empty());
    EXPECT_TRUE(client.closed());
    EXPECT_EQ(sim_.ReceivedFrames().size(), 2u);
}

TEST_P(SimTransport, ServesOneClientAfterAnother) {
    {
        SimClient first = Connect();
        EXPECT_EQ(first.Request(kStatusRequest).size(), 13u);
    }
    SimClient second = Connect();
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.Request(kStatusRequest).size(), 13u);
}

TEST_P(SimTransport, StopsWhileAClientReadsNothing) {
    SimClient client = pty() ? Connect() : SimClient::Tcp(port_ = sim_.ListenTcp(), 4096);
    ASSERT_TRUE(client.ok());
    // Returns once the simulator has taken nothing for 200 ms, so Stop meets a line stuck behind
    // unread replies.
    ASSERT_GT(client.Flood(kStatusRequest, 200), 0u);
    auto stopped = std::async(std::launch::async, [this] { sim_.Stop(); });
    const bool prompt = stopped.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_TRUE(prompt) << "the simulator waits for a client that reads nothing";
    // A future from std::async blocks in its destructor until Stop returns, so a hanging Stop
    // would hang the test as well. Reading the held-up replies lets it move on.
    while (stopped.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        client.ReadSome(10);
}

INSTANTIATE_TEST_SUITE_P(Both, SimTransport, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Pty" : "Tcp"; });

// A client that dies leaves its port in exclusive mode, which a real port drops on the last
// close; the simulator's line, held open, has to drop it itself, and only once the lock of the
// client that set it is gone.
TEST(SimPty, ExclusiveModeOfAClientThatDiedIsDropped) {
    Simulator sim;
    const std::string path = sim.OpenPty();
    ASSERT_FALSE(path.empty());
    // Opened before exclusive mode is set, because a later open by an ordinary user would fail
    // with EBUSY.
    const int watcher = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(watcher, 0);
    const auto exclusive = [watcher] {
        int on = 0;
        return ioctl(watcher, TIOCGEXCL, &on) == 0 && on != 0;
    };
    // Real time: the simulator looks every 100 ms.
    const auto exclusiveAfter = [&](int ms) {
        // Looks every 10 ms and ends early once the mode is off; true means that it lasted the
        // whole time.
        const auto until = SteadyClock::now() + std::chrono::milliseconds(ms);
        while (exclusive() && SteadyClock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return exclusive();
    };
    // Opened as the link opens a port, then closed without leaving exclusive mode.
    const int client = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(client, 0);
    ASSERT_EQ(flock(client, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(ioctl(client, TIOCEXCL), 0);
    EXPECT_TRUE(exclusiveAfter(300)) << "a client that holds its lock keeps the port";
    // Closing the client's only descriptor drops its flock too, but the watcher still holds the
    // terminal open, so this is not the last close.
    close(client);
    EXPECT_FALSE(exclusiveAfter(2000));
    close(watcher);
}

TEST(SimTcp, ServesClientsAtTheSameTime) {
    Simulator sim;
    int port = sim.ListenTcp();
    ASSERT_GT(port, 0);
    SimClient a = SimClient::Tcp(port);
    SimClient b = SimClient::Tcp(port);
    // The later client asks first while the earlier one sits connected and idle; serving clients
    // strictly in turn would leave this request unanswered.
    EXPECT_EQ(b.Request(kStatusRequest).size(), 13u);
    EXPECT_EQ(a.Request(kStatusRequest).size(), 13u);
}

TEST(SimTcp, RefusesBadAddressesAndStopsCleanly) {
    Simulator sim;
    EXPECT_EQ(sim.ListenTcp("not an address"), -1);
    // 70000 is above 65535, the highest TCP port. After both refusals the same simulator must
    // still be able to listen.
    EXPECT_EQ(sim.ListenTcp("127.0.0.1", 70000), -1);
    int port = sim.ListenTcp();
    ASSERT_GT(port, 0);
    SimClient open = SimClient::Tcp(port);
    auto start = SteadyClock::now();
    sim.Stop();
    EXPECT_LT(SteadyClock::now() - start, std::chrono::seconds(1));
    open.Write(kStatusRequest);
    EXPECT_TRUE(open.Read(13, 300).empty());
    EXPECT_TRUE(open.closed()) << "stopping closes the connections too";
}

}  // namespace
