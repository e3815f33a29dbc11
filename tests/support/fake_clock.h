#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "clock.h"

// Records every requested sleep and sleeps only a small fraction of it for real; before it
// returns, every simulator of the test has read and answered what it was sent, so that a reply
// never misses its poll however busy the machine is.
class FakeClock : public Clock {
public:
    explicit FakeClock(int divisor = 100) : divisor_(divisor) {}

    void Sleep(std::chrono::milliseconds duration) override;

    std::vector<int> Requests() const;
    void Clear();
    long long TotalMs() const;
    int Count(int ms) const;

    // While held, every sleep waits for Release: a worker stops at its first wait, so that a
    // test can act while the worker certainly still runs.
    void Hold();
    void Release();

    // Runs `action` once, right after the next sleep of `ms` and on its thread, so that a test
    // can change the processor in the middle of a worker's operation.
    void After(int ms, std::function<void()> action);

private:
    int divisor_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    std::vector<int> requests_;
    int hookMs_ = -1;
    std::function<void()> afterHook_;
};

// Installs a FakeClock for the lifetime of the guard.
class ScopedFakeClock {
public:
    explicit ScopedFakeClock(int divisor = 100) : clock(divisor) { SetClock(&clock); }
    ~ScopedFakeClock() { SetClock(nullptr); }
    FakeClock clock;
};
