#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "ctl_device.h"
#include "ctl_options.h"

struct ProcessorLink;

// The limits that keep one client from disturbing the others.
struct CtlServeLimits {
    size_t longestLine = 1024;
    // diff and restore carry a setup document on their line.
    size_t longestDocumentLine = 64 * 1024;
    size_t waitingLines = 16;      // lines of one client not yet answered
    size_t unsentBytes = 1 << 20;  // answers and watch lines a client has not taken
    size_t clients = 64;
};

// vuz460ctl serve: one link kept open and a plain line protocol on TCP for show-control
// systems. Every line is a command of the command line; each gets one answer ("ok ...",
// "error ..." or, with --json, one JSON object), in the order the lines arrived.
class CtlServer {
public:
    CtlServer(ProcessorLink& link, const CtlOptions& options, std::ostream& log,
              CtlDevice::Settings device = {}, CtlServeLimits limits = {});
    ~CtlServer();
    CtlServer(const CtlServer&) = delete;
    CtlServer& operator=(const CtlServer&) = delete;

    // Binds the listening socket; the port bound, or -1 with the reason on the log.
    int Listen();
    // Connects and serves until Stop, SIGINT or SIGTERM; closes the clients and the link.
    void Run();
    // From any thread.
    void Stop();

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The serve command: listens, says "listening on ADDR:PORT" on `out`, runs until a signal.
int ServeCtl(ProcessorLink& link, const CtlOptions& options, std::ostream& out, std::ostream& err);
