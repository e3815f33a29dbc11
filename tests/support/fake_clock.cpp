/*
 * Turns the program's sleeps into short ones that a test can steer. A sleep is recorded, waits
 * while held, passes a fraction of its time, lets the simulators settle and then runs a matching
 * hook. One mutex guards the record, the hold flag and the hook, so that tests and workers can use
 * them from different threads.
 */
#include "fake_clock.h"

#include <algorithm>
#include <numeric>
#include <thread>
#include <utility>

#include "simulator.h"

void FakeClock::Sleep(std::chrono::milliseconds duration) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Recorded before the wait, so a held sleep already shows in Requests.
        requests_.push_back(static_cast<int>(duration.count()));
        released_.wait(lock, [this] { return !held_; });
    }
    // Converted to microseconds before dividing, so short sleeps keep a fraction: 5 ms at divisor
    // 100 gives 50, where whole milliseconds would give 0.
    std::this_thread::sleep_for(std::chrono::microseconds(duration.count() * 1000 / divisor_));
    // The simulator answers on threads of its own; a loaded machine may not have run them
    // yet. Whatever the program looks for after this sleep (a reply, above all) is then there.
    Simulator::WaitAllSettled();
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (duration.count() == hookMs_) {
            // Taken out and disarmed under the lock but run after it, since the hook may call this
            // clock again and std::mutex is not recursive.
            hook = std::move(afterHook_);
            hookMs_ = -1;
        }
    }
    if (hook) {
        hook();
    }
}

std::vector<int> FakeClock::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void FakeClock::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

long long FakeClock::TotalMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::accumulate(requests_.begin(), requests_.end(), 0LL);
}

int FakeClock::Count(int ms) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count(requests_.begin(), requests_.end(), ms));
}

void FakeClock::Hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
}

void FakeClock::Release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
    }
    released_.notify_all();
}

void FakeClock::After(int ms, std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    hookMs_ = ms;
    afterHook_ = std::move(action);
}
