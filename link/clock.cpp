/*
 * Keeps an atomic pointer to the clock in use, initially one that really sleeps; an installed
 * clock is not owned and must outlive its use.
 */
#include "clock.h"

#include <atomic>
#include <thread>

namespace {

class RealClock : public Clock {
public:
    void Sleep(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(duration);
    }
};

RealClock realClock;
std::atomic<Clock*> current{&realClock};

}  // namespace

Clock& CurrentClock() {
    return *current.load();
}

void SetClock(Clock* clock) {
    current.store(clock ? clock : &realClock);
}
