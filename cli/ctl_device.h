#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "ctl_reported.h"

struct ProcessorLink;

// What the device side tells the server, from its own thread.
class CtlDeviceEvents {
public:
    virtual ~CtlDeviceEvents() = default;
    // The answer to one line of `client` (one or more lines of text, without the last "\n").
    virtual void Answer(uint64_t client, std::string text) = 0;
    virtual void SetWatching(uint64_t client, bool watching) = 0;
    // For watching clients: the record changed.
    virtual void RecordChanged(const std::string& line) = 0;
    // For every client: the link went down or came up.
    virtual void LinkNotice(const std::string& line) = 0;
    // The command of `client` was sent and its catalogue wait of `ms` begins.
    virtual void Waiting(uint64_t /*client*/, int /*ms*/) {}
};

// Where a listener of serve hands its clients' lines: the device's one queue.
class CtlQueue {
public:
    virtual ~CtlQueue() = default;
    virtual void Submit(uint64_t client, std::string line) = 0;
    // A client that was cut off: its lines still waiting are dropped.
    virtual void Forget(uint64_t client) = 0;
};

// The one thread that talks to the processor. It connects, takes the clients' lines in the
// order they arrived and runs each to its end (probe, frame, pause, catalogue wait,
// read-back) before the next, so frames never interleave. A dropped link is reopened with a
// growing back-off; the thread leaves only when told to stop.
class CtlDevice : public CtlQueue {
public:
    struct Settings {
        int pollSeconds = 0;
        // First and longest pause between reconnect attempts.
        int firstBackOffMs = 1000;
        int longestBackOffMs = 30000;
    };

    CtlDevice(ProcessorLink& link, Settings settings, CtlDeviceEvents& events);
    ~CtlDevice() override;  // stops and joins
    CtlDevice(const CtlDevice&) = delete;
    CtlDevice& operator=(const CtlDevice&) = delete;

    void Start();
    void Submit(uint64_t client, std::string line) override;
    void Forget(uint64_t client) override;
    // Asks the thread to stop (the current wait is given up) and waits for it; the link is
    // closed afterwards.
    void Stop();
    bool Running() const { return running_; }

private:
    struct Job {
        uint64_t client;
        std::string line;
    };

    void Loop();
    bool TakeJob(Job& job, std::chrono::steady_clock::time_point until);
    void Handle(const Job& job);
    void TryConnect();
    void LinkDown(const std::string& reason);
    void PublishRecord();
    void Poll();

    ProcessorLink& link_;
    Settings settings_;
    CtlDeviceEvents& events_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::set<uint64_t> forgotten_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> running_{false};

    // Owned by the thread.
    std::unique_ptr<CtlReported> reported_;
    std::string downReason_;
    int backOffMs_ = 0;
    int waitedMs_ = 0;
    std::string lastRecord_;
    std::chrono::steady_clock::time_point nextPoll_{};
};
