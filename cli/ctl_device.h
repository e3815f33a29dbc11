#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "ctl_queue.h"
#include "ctl_reported.h"

struct ProcessorLink;

// What the device side tells the server, from its own thread.
class CtlDeviceEvents {
public:
    virtual ~CtlDeviceEvents() = default;
    // The answer to request `ticket` of `client` (one line of text, without the "\n").
    virtual void Answer(uint64_t client, uint64_t ticket, std::string text) = 0;
    // The record changed ({"event":"record",...}); only after a read that succeeded.
    virtual void RecordChanged(const std::string& line) = 0;
    // The link went down or came up: `line` is the notice for the clients that asked for them.
    virtual void LinkChanged(bool up, const std::string& line) = 0;
    // Request `ticket` of `client` was sent and its catalogue wait of `ms` begins.
    virtual void Waiting(uint64_t client, uint64_t ticket, int ms) = 0;
};

// The one thread that talks to the processor. It connects, takes the clients' requests from
// the queue (in turn between clients, in order within each) and runs each to its end (busy
// check, frame, pause, catalogue wait, read-back) before the next, so frames never
// interleave. A dropped link is reopened with a growing back-off; the thread leaves only when
// told to stop, and answers what was still waiting then.
class CtlDevice {
public:
    struct Settings {
        int pollSeconds = 0;
        // First and longest pause between reconnect attempts.
        int firstBackOffMs = 1000;
        int longestBackOffMs = 30000;
    };

    CtlDevice(ProcessorLink& link, Settings settings, CtlDeviceEvents& events);
    ~CtlDevice();  // stops and joins
    CtlDevice(const CtlDevice&) = delete;
    CtlDevice& operator=(const CtlDevice&) = delete;

    void Start();
    // From any thread; the answer comes through CtlDeviceEvents::Answer.
    void Submit(uint64_t client, uint64_t ticket, CtlRequest request);
    // A client that went away or was cut off: its requests still waiting are dropped.
    void Forget(uint64_t client);
    // Asks the thread to stop (the current wait is given up) and waits for it: every request
    // still waiting is answered "error the server is stopping", and the link is closed.
    void Stop();
    bool Running() const { return running_; }

private:
    void Loop();
    void Handle(const CtlJob& job);
    void TryConnect();
    void LinkDown(const std::string& reason);
    void PublishRecord();
    void Poll();
    void RefuseWaiting();

    ProcessorLink& link_;
    Settings settings_;
    CtlDeviceEvents& events_;
    CtlQueue queue_;
    std::thread thread_;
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
