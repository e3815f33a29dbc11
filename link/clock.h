#pragma once

#include <chrono>

// Every sleep and wait of the program goes through the current clock, so tests can run the
// protocol's fixed pauses fast and still check the durations that were asked for.
class Clock {
public:
    virtual ~Clock() = default;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

// The real clock until SetClock installs another; SetClock(nullptr) restores the real one.
Clock& CurrentClock();
void SetClock(Clock* clock);

inline void SleepMs(int ms) {
    CurrentClock().Sleep(std::chrono::milliseconds(ms));
}
