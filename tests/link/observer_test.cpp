/*
 * Checks what a registered observer is told about the traffic, and how a lost transport is
 * recognised, over TCP and a pseudo-terminal. The observer records the frames written and the
 * replies gathered, so a test can compare raw bytes with what was sent from either end. The second
 * test polls the link while its peer is silent, has sent bytes and has gone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "connect.h"
#include "fake_clock.h"
#include "frame.h"
#include "link_observer.h"
#include "link_peer.h"
#include "processor_link.h"
#include "readback.h"

namespace {

struct Seen : LinkObserver {
    std::vector<CommandFrame> frames;
    std::vector<bool> sent;
    struct Reply {
        uint8_t subCode, index;
        uint8_t bytes[13];
        bool complete;
    };
    std::vector<Reply> replies;
    void FrameWritten(const CommandFrame& frame, bool ok) override {
        frames.push_back(frame);
        sent.push_back(ok);
    }
    void ReplyGathered(uint8_t subCode, uint8_t index, const uint8_t reply[13],
                       bool complete) override {
        Reply r{subCode, index, {}, complete};
        // The parameter is really a pointer to the caller's buffer, so the bytes themselves are
        // copied to outlast the call.
        std::copy(reply, reply + 13, r.bytes);
        replies.push_back(r);
    }
};

class ObserverTest : public testing::TestWithParam<LinkPeer::Kind> {
protected:
    void SetUp() override { SetLinkObserver(&seen_); }
    // The observer is registered globally by address, so it is removed before seen_ is destroyed
    // with the fixture.
    void TearDown() override { SetLinkObserver(nullptr); }
    ScopedFakeClock clock_;
    Seen seen_;
};

TEST_P(ObserverTest, SeesFramesAndRepliesBeforeDecoding) {
    ProcessorLink link;
    link.deviceId = 3;
    LinkPeer peer(link, GetParam());
    ASSERT_TRUE(peer.ok());
    SendCommand(link, 0x08, 0, 75);
    // The reply goes out once the request is on the wire: a read drops what came before.
    std::thread answer([&] {
        // The peer has not yet read the brightness command sent above, so the first read takes
        // that frame and the second takes the read request. Replying after the first would be too
        // early.
        std::array<uint8_t, 13> frame{};
        for (int i = 0; i < 2; ++i) peer.ReadFrame(frame);
        peer.Write({0x90, 0x03, 0xFE, 0x08, 40, 50, 60, 20, 0, 0, 0, 0, 0x90});
    });
    EXPECT_EQ(PictureRead(link), 1);
    answer.join();
    ASSERT_EQ(seen_.frames.size(), 2u);
    EXPECT_EQ(seen_.frames[0], BuildFrame(3, 0x08, 0, 75));
    EXPECT_TRUE(seen_.sent[0]);
    ASSERT_EQ(seen_.replies.size(), 1u);
    EXPECT_EQ(seen_.replies[0].subCode, 0x08);
    EXPECT_TRUE(seen_.replies[0].complete);
    EXPECT_EQ(seen_.replies[0].bytes[4], 40);

    EXPECT_EQ(ReadyProbe(link), 0) << "nothing answers";
    // A read that times out is reported too, marked as incomplete.
    ASSERT_EQ(seen_.replies.size(), 2u);
    EXPECT_FALSE(seen_.replies[1].complete);
}

TEST_P(ObserverTest, TransportLostWhenThePeerGoesAway) {
    ProcessorLink link;
    LinkPeer peer(link, GetParam());
    ASSERT_TRUE(peer.ok());
    EXPECT_EQ(TransportLost(link), 0);
    peer.Write({0x90, 0x01});
    ASSERT_TRUE(WaitQueued(link, 2));
    EXPECT_EQ(TransportLost(link), 0) << "bytes waiting are no hang-up";
    peer.Close();
    bool lost = false;
    // The hang-up needs time to reach this end, so it is polled for about a second at most. The
    // two bytes written earlier are still unread, and must not hide it.
    for (int i = 0; i < 200 && !lost; ++i) {
        lost = TransportLost(link) == 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(lost);
    CloseTransport(link);
    EXPECT_EQ(TransportLost(link), 1) << "a closed transport carries nothing";
}

INSTANTIATE_TEST_SUITE_P(Transports, ObserverTest, testing::Values(LinkPeer::kTcp, LinkPeer::kPty),
                         [](const auto& info) {
                             return info.param == LinkPeer::kTcp ? "Tcp" : "Pty";
                         });

}  // namespace
