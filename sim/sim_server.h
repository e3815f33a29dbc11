#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim_model.h"
#include "sim_settle.h"

// The transports of the simulator: a TCP listener with one thread per connection, and
// pseudo-terminals. Each stream is cut into 13-byte frames for the model, and its replies
// are written back with the configured faults.
class SimServer {
public:
    explicit SimServer(SimModel& model);
    ~SimServer();

    int ListenTcp(const std::string& host, int port);
    std::string OpenPty();
    void Stop();
    // See SimSettle.
    bool WaitSettled(int timeoutMs) { return settle_.WaitSettled(timeoutMs); }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // Runs `routine` on a thread of its own; when stopping, closes `fd` instead.
    void Spawn(std::function<void()> routine, int fd);
    void AcceptLoop(int listenFd);
    // A pseudo-terminal's master comes with the slave the simulator holds open.
    void Serve(int fd, bool socket, int heldSlave = -1);
    void Reply(int fd, bool socket, const std::vector<uint8_t>& reply);
    // Writes everything unless the server stops first; false when it did not.
    bool WriteAll(int fd, bool socket, const uint8_t* data, size_t size);
    // Waits up to `ms` unless the server stops; false once it is stopping.
    bool Pause(int ms);

    SimModel& model_;
    SimSettle settle_;
    int stopPipe_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<Worker> workers_;
    std::vector<int> heldSlaves_;
};
