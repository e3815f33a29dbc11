#include "fake_clock.h"

#include <algorithm>
#include <numeric>
#include <thread>

void FakeClock::Sleep(std::chrono::milliseconds duration) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        requests_.push_back(static_cast<int>(duration.count()));
        released_.wait(lock, [this] { return !held_; });
    }
    std::this_thread::sleep_for(std::chrono::microseconds(duration.count() * 1000 / divisor_));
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
