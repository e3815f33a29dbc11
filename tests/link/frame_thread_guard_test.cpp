// The guard against frames from the UI thread: every frame written from the named thread is
// reported before it goes out, none from another thread, and none once the guard is lifted.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "fake_clock.h"
#include "frame.h"
#include "frame_thread_guard.h"
#include "processor_link.h"

namespace {

TEST(FrameThreadGuard, CatchesEveryFrameWrittenFromTheNamedThreadOnly) {
    ScopedFakeClock clock;
    ProcessorLink link;  // no transport: the frames fail, but they are written all the same
    link.deviceId = 1;
    std::vector<int> caught;
    ForbidFramesFromThread(std::this_thread::get_id(),
                           [&caught](const CommandFrame& frame) { caught.push_back(frame[2]); });

    SendCommand(link, 0x08, 0, 50);
    SendByteSequence(link, {0x1C, 1, 1, 255, 0, 0, 3});
    std::thread worker([&link] { SendCommand(link, 0x09, 0, 50); });
    worker.join();
    EXPECT_EQ(caught, (std::vector<int>{0x08, 0x1C}));

    AllowFramesFromAnyThread();
    SendCommand(link, 0x0A, 0, 50);
    EXPECT_EQ(caught.size(), 2u);
}

}  // namespace
