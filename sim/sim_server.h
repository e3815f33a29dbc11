#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim_model.h"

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

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void Spawn(void (SimServer::*routine)(int), int fd);
    void AcceptLoop(int listenFd);
    void ServeSocket(int fd);
    void ServePty(int fd);
    void Serve(int fd, bool socket);
    void Reply(int fd, bool socket, const std::vector<uint8_t>& reply);
    // Waits up to `ms` unless the server stops; false once it is stopping.
    bool Pause(int ms);

    SimModel& model_;
    int stopPipe_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<Worker> workers_;
    std::vector<int> heldSlaves_;
};
