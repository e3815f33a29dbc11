/*
 * Checks how a reply is gathered after a read request: in pieces, late, absent, behind stale
 * bytes, followed by surplus ones, or malformed. The test thread issues the request while a second
 * thread plays the processor, waits for that request and then writes the prepared answer. The two
 * keep in step through the fake clock, whose count of reply polls shows how far the link has got.
 * Fields preset to odd values reveal whether a rejected reply was decoded after all.
 */
#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <chrono>
#include <thread>

#include "connect.h"
#include "fake_clock.h"
#include "frame.h"
#include "link_peer.h"
#include "processor_link.h"
#include "readback.h"
#include "trace_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Byte 4 is the ready flag and byte 5 the resolution. Byte 6 packs two window inputs, the low half
// first: 0x53 is input 3 for window 0 and 5 for window 1.
Bytes StatusReply(int resolution) {
    return {0x90, 1, 0xFE, 0x00, 1, static_cast<uint8_t>(resolution), 0x53, 0, 0, 2, 0, 0, 0x90};
}

// Real-time bounded wait until the link has slept through `polls` more reply polls.
void WaitPolls(const FakeClock& clock, int polls) {
    // The target counts from now: after 3 polls, a wait for 2 more ends at 5. Running out of time
    // is not reported here, so it shows up in the caller's own checks.
    const int target = clock.Count(kReplyPollMs) + polls;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (clock.Count(kReplyPollMs) < target && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

int Queued(ProcessorLink& link);

// Returns once the link has certainly polled after the `count` bytes just written arrived.
void WaitTaken(ProcessorLink& link, const FakeClock& clock, int count) {
    const int polled = clock.Count(kReplyPollMs);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // The link may take the bytes before this thread ever sees them queued, so two further polls
    // end the wait as well as a full queue does.
    while (Queued(link) < count && clock.Count(kReplyPollMs) < polled + 2 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // The first of these polls may follow a look at the queue made before the bytes came, so a
    // second one is awaited.
    WaitPolls(clock, 2);
}

int Queued(ProcessorLink& link) {
    return QueuedBytes(link);
}

class ReceiveTest : public testing::TestWithParam<LinkPeer::Kind> {
protected:
    void SetUp() override {
        link.deviceId = 1;
        peer = std::make_unique<LinkPeer>(link, GetParam());
        ASSERT_TRUE(peer->ok());
    }
    void TearDown() override {
        // A failed assertion can leave the test with the thread still running. It uses the peer
        // and the link, so it must end before the transport closes, and destroying a joinable
        // std::thread would terminate the program.
        if (peerThread.joinable()) {
            peerThread.join();
        }
        CloseTransport(link);
    }
    // Runs the peer's side: receive the request, then `answer`.
    template <typename Routine>
    void Answer(Routine answer) {
        // The routine is captured by copy because the caller's lambda is gone once this returns.
        // An earlier thread must be joined first, since assigning over a joinable one terminates
        // the program. If no request arrives, the routine is not run and received stays as it was.
        peerThread = std::thread([this, answer] {
            CommandFrame request{};
            if (peer->ReadFrame(request)) {
                received = request;
                answer();
            }
        });
    }

    // The request the peer received; its thread is joined first, as it writes the request.
    const CommandFrame& Request() {
        if (peerThread.joinable()) {
            peerThread.join();
        }
        return received;
    }

    ProcessorLink link;
    std::unique_ptr<LinkPeer> peer;
    std::thread peerThread;
    CommandFrame received{};
    TraceCapture trace;
    // Polls of 30 ms real time leave the peer room to act between them.
    ScopedFakeClock clock{10};
};

TEST_P(ReceiveTest, ReplySplitFivePlusEightIsGatheredIntoOne) {
    const Bytes reply = StatusReply(6);
    Answer([this, reply] {
        peer->Write(Bytes(reply.begin(), reply.begin() + 5));
        // Let the link take the first piece on its own before the rest arrives.
        WaitTaken(link, clock.clock, 5);
        peer->Write(Bytes(reply.begin() + 5, reply.end()));
    });
    uint8_t r[13];
    ASSERT_EQ(ReadRequest(link, kReadStatus, 0, r), 1);
    EXPECT_EQ(Bytes(r, r + 13), reply);
    EXPECT_EQ(Request(), BuildFrame(1, 0xFE, kReadStatus, 0));
    if (GetParam() == LinkPeer::kPty) {
        EXPECT_EQ(trace.Count("->"), 1);
        // One trace line per piece shows that the link really took 5 and then 8 bytes; a single
        // line would mean the split was not exercised.
        EXPECT_EQ(trace.Count("<-"), 2);
    } else {
        EXPECT_EQ(trace.Text(), "");  // TCP traffic is not traced
    }
}

TEST_P(ReceiveTest, SplitStatusReplyDecodesCorrectly) {
    const Bytes reply = StatusReply(11);
    Answer([this, reply] {
        // Writes 13 bytes as 4, 4, 4 and 1; std::min stops the last piece at the end of the reply.
        for (size_t at = 0; at < reply.size(); at += 4) {
            if (at > 0) {
                WaitTaken(link, clock.clock, 4);
            }
            peer->Write(Bytes(reply.begin() + at, reply.begin() + std::min(at + 4, reply.size())));
        }
    });
    ASSERT_EQ(StatusRead(link), 1);
    EXPECT_EQ(link.resolution, 11);
    EXPECT_EQ(link.windowInput[0], 3);
    EXPECT_EQ(link.windowInput[1], 5);
    EXPECT_EQ(link.transitionEffect, 1);
    EXPECT_EQ(link.inputCanvasWidth, 1280);
}

TEST_P(ReceiveTest, LateReplyWithinThePollsIsTaken) {
    Answer([this] {
        // Six polls are fewer than the ten the link allows, so the answer is late but still in
        // time.
        WaitPolls(clock.clock, 6);
        peer->Write(StatusReply(3));
    });
    uint8_t r[13];
    ASSERT_EQ(ReadRequest(link, kReadStatus, 0, r), 1);
    EXPECT_EQ(r[5], 3);
    EXPECT_GE(clock.clock.Count(kReplyPollMs), 6);
    EXPECT_LT(clock.clock.Count(kReplyPollMs), kReplyPolls);
}

// No answer: ten polls of 300 ms after the 200 ms pause, and nothing decoded, although the
// zero-filled buffer carries the status sub-code 0 in byte 3.
TEST_P(ReceiveTest, SilentProcessorGivesUpAfterTenPolls) {
    link.language = 1;
    link.resolution = 9;
    EXPECT_EQ(StatusRead(link), 0);
    // The list is compared in order, so a missing pause, an extra poll or a wait of another length
    // would fail.
    std::vector<int> expected{kFramePauseMs};
    expected.insert(expected.end(), kReplyPolls, kReplyPollMs);
    EXPECT_EQ(clock.clock.Requests(), expected);
    EXPECT_EQ(link.language, 1);
    EXPECT_EQ(link.resolution, 9);
    EXPECT_EQ(ReadyProbe(link), 0);
}

TEST_P(ReceiveTest, StaleBytesAreDiscardedBeforeTheRequest) {
    // The answer to an earlier request that came too late.
    peer->Write(StatusReply(0));
    // All 13 stale bytes must have arrived before the request, or some could slip in after the
    // discard and mix with the real answer.
    ASSERT_TRUE(WaitQueued(link, 13));
    Answer([this] { peer->Write(StatusReply(6)); });
    ASSERT_EQ(StatusRead(link), 1);
    EXPECT_EQ(link.resolution, 6);
    EXPECT_EQ(trace.Count("<-"), GetParam() == LinkPeer::kPty ? 1 : 0);
}

TEST_P(ReceiveTest, SurplusBytesStayQueued) {
    Bytes burst = StatusReply(5);
    burst.insert(burst.end(), {0x90, 1, 0xFE, 0x08, 50});
    peer->Write(burst);
    ASSERT_TRUE(WaitQueued(link, static_cast<int>(burst.size())));
    uint8_t r[13];
    // Receives directly, without a request, since sending one would first drop the queued bytes.
    // Of the 18 bytes, 13 are taken and 5 remain.
    ASSERT_EQ(ReceiveReply(link, r), 13);
    EXPECT_EQ(Bytes(r, r + 13), StatusReply(5));
    EXPECT_EQ(Queued(link), 5);
}

TEST_P(ReceiveTest, ReplyWithoutMarkerOrWithWrongSubCodeIsRejected) {
    // The first two faults spoil the start marker, the third puts the sub-code of another read
    // into byte 3.
    const struct { int at, value; } faults[] = {{0, 0x00}, {0, 0x91}, {3, 0x08}};
    for (const auto& fault : faults) {
        Bytes reply = StatusReply(2);
        reply[fault.at] = static_cast<uint8_t>(fault.value);
        Answer([this, reply] { peer->Write(reply); });
        link.resolution = 7;
        EXPECT_EQ(StatusRead(link), 0) << fault.at << "=" << fault.value;
        EXPECT_EQ(link.resolution, 7);
        peerThread.join();
    }
}

TEST_P(ReceiveTest, ReadyProbeLooksOnlyAtTheReadyByte) {
    // 0x80 shows that a ready byte other than 1 counts too, and comes back as 1.
    const struct { int ready, expected; } cases[] = {{1, 1}, {0, 0}, {0x80, 1}};
    for (const auto& c : cases) {
        Bytes reply = StatusReply(2);
        reply[4] = static_cast<uint8_t>(c.ready);
        Answer([this, reply] { peer->Write(reply); });
        link.resolution = 7;
        EXPECT_EQ(ReadyProbe(link), c.expected) << c.ready;
        EXPECT_EQ(link.resolution, 7);  // not decoded
        peerThread.join();
    }
}

TEST_P(ReceiveTest, VersionReadWaitsASecondBeforeReceiving) {
    Answer([this] { peer->Write({0x90, 1, 0xFE, 0x01, 0, 0, 0, 0, 0x00, 0x73, 0, 0, 0x90}); });
    // 0x73 in byte 9 of the reply is 115.
    EXPECT_EQ(VersionRead(link), 115);
    EXPECT_EQ(Request(), BuildFrame(1, 0xFE, kReadVersion, 0));
    const std::vector<int> requests = clock.clock.Requests();
    // Just the first two waits are fixed; how many polls follow depends on when the answer
    // arrives. The size check guards the indexing below.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0], kFramePauseMs);
    EXPECT_EQ(requests[1], kVersionReplyWaitMs);
}

INSTANTIATE_TEST_SUITE_P(LinkReceive, ReceiveTest, testing::Values(LinkPeer::kPty, LinkPeer::kTcp),
                         [](const auto& info) {
                             return std::string(info.param == LinkPeer::kPty ? "Pty" : "Tcp");
                         });

}  // namespace
