/*
 * Runs queued callbacks on one thread, one at a time and each after its own full delay, so that
 * several failed logins wait in line rather than side by side. After queues a callback and Wait
 * blocks its caller until its turn.
 */
#include "ctl_login_delay.h"

#include <future>

#include "clock.h"

namespace {

// Beyond this many, a guesser is only filling memory.
constexpr size_t kMostWaiting = 64;

}  // namespace

CtlLoginDelay::CtlLoginDelay(int delayMs) : delayMs_(delayMs), thread_([this] { Loop(); }) {}

CtlLoginDelay::~CtlLoginDelay() {
    Cancel();
    thread_.join();
}

void CtlLoginDelay::Cancel() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

bool CtlLoginDelay::After(std::function<void()> then) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || waiting_.size() >= kMostWaiting) {
            return false;
        }
        waiting_.push_back(std::move(then));
    }
    wake_.notify_one();
    return true;
}

bool CtlLoginDelay::Wait() {
    auto passed = std::make_shared<std::promise<void>>();
    std::future<void> turn = passed->get_future();
    // The promise is shared because std::function needs a callable it can copy.
    if (!After([passed] { passed->set_value(); })) {
        return false;
    }
    turn.wait();
    return true;
}

void CtlLoginDelay::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        // Empty here means stopping: callbacks still queued at Cancel run first, without the
        // delay, so no Wait hangs.
        if (waiting_.empty()) {
            return;
        }
        std::function<void()> then = std::move(waiting_.front());
        waiting_.pop_front();
        const bool stopping = stopping_;
        // Unlocked so that After and Cancel need not wait out the sleep.
        lock.unlock();
        if (!stopping) {
            SleepMs(delayMs_);
        }
        then();
        lock.lock();
    }
}
