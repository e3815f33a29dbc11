#pragma once

#include <gtest/gtest.h>

#include <thread>

#include "frame_thread_guard.h"

// From here on, every frame written from the calling thread (a GUI test's UI thread) fails the
// running test: no page or shared piece may talk to the processor from there.
inline void FailFramesFromThisThread() {
    ForbidFramesFromThread(std::this_thread::get_id(), [](const CommandFrame& frame) {
        ADD_FAILURE() << "a frame with command 0x" << std::hex << static_cast<int>(frame[2])
                      << " was written from the UI thread";
    });
}
