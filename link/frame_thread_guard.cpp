/*
 * Lets one thread be barred from writing frames and reports those it writes; the frame itself is
 * not stopped. The atomic flag gives a quick exit, while the mutex keeps thread and callback a
 * matching pair.
 */
#include "frame_thread_guard.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> guarded{false};
std::mutex guardLock;
std::thread::id forbidden;
std::function<void(const CommandFrame&)> report;

}  // namespace

void ForbidFramesFromThread(std::thread::id thread,
                            std::function<void(const CommandFrame&)> caught) {
    std::lock_guard<std::mutex> lock(guardLock);
    forbidden = thread;
    report = std::move(caught);
    guarded = true;
}

void AllowFramesFromAnyThread() {
    std::lock_guard<std::mutex> lock(guardLock);
    guarded = false;
    report = nullptr;
}

void CheckFrameThread(const CommandFrame& frame) {
    // The common case, no guard, costs one load.
    if (!guarded.load(std::memory_order_relaxed)) {
        return;
    }
    std::function<void(const CommandFrame&)> caught;
    {
        std::lock_guard<std::mutex> lock(guardLock);
        // Tested again under the lock, as the guard may have been lifted since the first load.
        if (!guarded || std::this_thread::get_id() != forbidden) {
            return;
        }
        caught = report;
    }
    // Runs after the lock is released, so the callback may itself lift the guard without deadlock.
    if (caught) {
        caught(frame);
    }
}
