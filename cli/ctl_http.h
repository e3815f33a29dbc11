#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ctl_http_guard.h"

// Where the HTTP side listens and whom it lets in.
struct CtlHttpSettings {
    uint32_t address = 0x7F000001;
    int port = 0;
    // Names besides the address that browsers may use for this server (--http-host).
    std::vector<std::string> hosts;
    // "" lets every request in (loopback only); otherwise a login or a bearer token.
    std::string token;
    CtlHttpLimits limits;
    int failedLoginDelayMs = 1000;
};

// Where the HTTP side hands each command line; its answer comes back with `ticket`.
class CtlHttpQueue {
public:
    virtual ~CtlHttpQueue() = default;
    // From any thread.
    virtual void Submit(uint64_t ticket, std::string line) = 0;
};

// vuz460ctl serve --http: the control page and its JSON API (/api/status, /api/command,
// /api/events). Each command goes through the same queue as the line protocol's; the answers,
// the waits, the record and the link state come back through the calls below.
class CtlHttpServer {
public:
    CtlHttpServer(CtlHttpQueue& queue, CtlHttpSettings settings,
                  std::function<void(const std::string&)> log);
    ~CtlHttpServer();
    CtlHttpServer(const CtlHttpServer&) = delete;
    CtlHttpServer& operator=(const CtlHttpServer&) = delete;

    // Binds; the port, or -1 with the reason on the log.
    int Listen();
    // Serves on a thread of its own until Stop.
    void Start();
    // Ends every stream and waiting command, and joins.
    void Stop();

    // From any thread: the answer to `ticket`, its wait beginning, a record, a link notice.
    void Answer(uint64_t ticket, std::string text);
    void Waiting(uint64_t ticket, int ms);
    void RecordChanged(const std::string& line);
    void LinkNotice(const std::string& line);

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};
