#include <gtest/gtest.h>

#include <cstdint>

#include "trace.h"
#include "trace_capture.h"

namespace {

// --quiet keeps the frames out of the trace, but not the messages that say what went wrong.
TEST(Trace, FrameTraceOffDropsFramesButKeepsMessages) {
    const uint8_t frame[3] = {0x90, 0x01, 0x90};
    TraceCapture trace;
    SetFrameTraceOff(true);
    TraceBytes("->", frame, 3);
    TraceText("Connection timeout\n");
    SetFrameTraceOff(false);
    TraceBytes("<-", frame, 3);
    EXPECT_EQ(trace.Count("->"), 0);
    EXPECT_EQ(trace.Count("<-"), 1);
    EXPECT_NE(trace.Text().find("Connection timeout\n"), std::string::npos);
}

}  // namespace
