#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "ctl_request.h"

// One checked request of a client of serve, waiting for the processor. `ticket` is the
// client's own number for it: the front end that submitted it pairs the answer by it.
struct CtlJob {
    uint64_t client = 0;
    uint64_t ticket = 0;
    CtlRequest request;
};

// The requests that wait for the processor, one queue per client, taken from the clients in
// turn (the client served longest ago first; among those never served, the one that came
// first) and in order within each client, so that a client with lines waiting behind a long
// command cannot hold back another's single line. Thread-safe.
class CtlQueue {
public:
    void Push(CtlJob job);
    // The next request in turn, waiting until `until` (or Stop); false when none came.
    bool Take(CtlJob& job, std::chrono::steady_clock::time_point until);
    // Drops the client's waiting requests, and its turn.
    void Forget(uint64_t client);
    // Ends every Take at once, now and from now on.
    void Stop();
    // Every request still waiting, in the order Take would have given them, and none after.
    std::vector<CtlJob> TakeAll();

private:
    bool TakeLocked(CtlJob& job);

    std::mutex mutex_;
    std::condition_variable pushed_;
    struct Waiting {
        uint64_t arrival;  // of the request, for the order between clients never served
        CtlJob job;
    };
    std::map<uint64_t, std::deque<Waiting>> waiting_;
    // When each client was last served, in requests taken.
    std::map<uint64_t, uint64_t> lastServed_;
    uint64_t arrivals_ = 0;
    uint64_t taken_ = 0;
    bool stopped_ = false;
};
