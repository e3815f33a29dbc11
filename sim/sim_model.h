#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "simulator.h"

using SimFrame = std::array<uint8_t, 13>;

// The processor proper: state, busy time and the frames it was sent. Thread-safe; every
// connection of the simulator shares one model.
class SimModel {
public:
    explicit SimModel(const SimOptions& options);

    // Records and applies one frame; returns the reply to send (empty when none is due).
    std::vector<uint8_t> Handle(const SimFrame& frame);

    SimState State() const;
    void SetState(const SimState& state);
    SimOptions Options() const;
    void SetOptions(const SimOptions& options);
    std::vector<SimFrame> Received() const;
    void ClearReceived();
    bool WaitReceived(size_t count, int timeoutMs) const;
    bool Busy() const;

private:
    using SteadyClock = std::chrono::steady_clock;

    void Apply(const SimFrame& f);
    std::vector<uint8_t> Read(uint8_t subCode, uint8_t index) const;
    void MarkWorking();
    bool BusyLocked() const;
    void Log(const SimFrame& f) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable receivedChanged_;
    SimOptions options_;
    SimState state_;
    // The latest frames only: a client flooding the simulator must not exhaust its memory.
    std::deque<SimFrame> received_;
    size_t receivedCount_ = 0;  // since the last ClearReceived, kept or not
    SteadyClock::time_point busyUntil_{};
};
