#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "connect.h"
#include "fake_clock.h"
#include "frame.h"
#include "link_peer.h"
#include "processor_link.h"
#include "readback.h"
#include "trace_capture.h"

namespace {

// A connected link whose far end the test controls.
class LostLinkTest : public testing::TestWithParam<LinkPeer::Kind> {
protected:
    void SetUp() override {
        link.deviceId = 1;
        peer = std::make_unique<LinkPeer>(link, GetParam());
        ASSERT_TRUE(peer->ok());
        link.connected = 1;
    }
    void TearDown() override { CloseTransport(link); }

    // Waits until the hang-up has reached the link's end (real time, bounded).
    void AwaitHangUp() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!link.transport->HungUp() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(link.transport->HungUp());
    }

    ProcessorLink link;
    std::unique_ptr<LinkPeer> peer;
    TraceCapture trace;
    ScopedFakeClock clock;
};

// The peer closed the connection, or the serial device hung up: the link says so at once
// instead of polling ten times for a reply that cannot come and reporting "busy".
TEST_P(LostLinkTest, HangUpEndsTheLinkAtOnce) {
    peer->Close();
    AwaitHangUp();
    EXPECT_EQ(ReadyProbe(link), 0);
    EXPECT_EQ(link.connected, 0);
    EXPECT_EQ(link.transport, nullptr);
    EXPECT_EQ(clock.clock.Count(kReplyPollMs), 0);

    // Later frames fail without touching a transport, each still followed by its pause.
    clock.clock.Clear();
    EXPECT_EQ(SendCommand(link, 0x01, 0, 1), 0);
    uint8_t reply[13];
    EXPECT_EQ(ReceiveReply(link, reply), 0);
    EXPECT_EQ(clock.clock.Requests(), std::vector<int>{kFramePauseMs});
}

// Sending on a link whose peer has gone is what an operator's first click after the loss
// does; it too ends the link, at the latest with the reply it waits for.
TEST_P(LostLinkTest, SendAfterTheHangUpEndsTheLink) {
    peer->Close();
    AwaitHangUp();
    SendCommand(link, 0x03, 0, 1);
    SendCommand(link, 0x03, 0, 2);
    uint8_t reply[13];
    EXPECT_EQ(ReceiveReply(link, reply), 0);
    EXPECT_EQ(link.connected, 0);
    EXPECT_EQ(clock.clock.Count(kReplyPollMs), 0);
}

// A processor that is there but does not answer is busy, not gone.
TEST_P(LostLinkTest, SilentPeerStaysConnected) {
    EXPECT_EQ(ReadyProbe(link), 0);
    EXPECT_EQ(link.connected, 1);
    EXPECT_NE(link.transport, nullptr);
    EXPECT_EQ(clock.clock.Count(kReplyPollMs), kReplyPolls);
}

// A peer that pours bytes without pause: the read request ends as any other would, instead of
// dropping bytes for as long as they come; over TCP the link counts as failed.
TEST_P(LostLinkTest, APeerThatStreamsWithoutPauseCannotHoldTheLink) {
    std::atomic<bool> stop{false};
    std::thread stream([&] { peer->Stream(stop); });
    const bool flowing = WaitQueued(link, 1024);
    auto probe = std::async(std::launch::async, [&] { return ReadyProbe(link); });
    // Only a bound for the failure: were the probe to loop, the test ends the stream instead
    // of hanging.
    const bool returned = probe.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    stop = true;
    stream.join();
    ASSERT_TRUE(flowing);
    ASSERT_TRUE(returned) << "the probe was still dropping the stream";
    probe.get();
    if (GetParam() == LinkPeer::kTcp) {
        EXPECT_EQ(link.transport, nullptr);
        EXPECT_EQ(link.connected, 0);
    }
}

// Connect after a loss opens a fresh transport.
TEST_P(LostLinkTest, ReconnectAfterALossOpensAgain) {
    peer->Close();
    AwaitHangUp();
    ReadyProbe(link);
    ASSERT_EQ(link.transport, nullptr);
    peer = std::make_unique<LinkPeer>(link, GetParam());
    ASSERT_TRUE(peer->ok());
    EXPECT_NE(link.transport, nullptr);
    EXPECT_FALSE(link.transport->HungUp());
}

INSTANTIATE_TEST_SUITE_P(Transports, LostLinkTest, testing::Values(LinkPeer::kPty, LinkPeer::kTcp),
                         [](const testing::TestParamInfo<LinkPeer::Kind>& info) {
                             return info.param == LinkPeer::kPty ? "Serial" : "Tcp";
                         });

}  // namespace
