#pragma once

#include <memory>
#include <ostream>

#include "ctl_device.h"
#include "ctl_http_guard.h"
#include "ctl_options.h"
#include "ctl_serve_limits.h"

struct ProcessorLink;

// Who may use the listeners: with a token, the line protocol's first line must be
// "auth TOKEN" and the HTTP side asks for a login or a bearer token.
struct CtlServeAccess {
    std::string token;
    CtlHttpLimits http;
    int failedLoginDelayMs = 1000;
};

// vuz460ctl serve: one link kept open and a plain line protocol on TCP for show-control
// systems. Every line is a command of the command line; each gets one answer ("ok ...",
// "error ..." or, with --json, one JSON object), in the order the lines arrived.
class CtlServer {
public:
    CtlServer(ProcessorLink& link, const CtlOptions& options, std::ostream& log,
              CtlDevice::Settings device = {}, CtlServeLimits limits = {},
              CtlServeAccess access = {});
    ~CtlServer();
    CtlServer(const CtlServer&) = delete;
    CtlServer& operator=(const CtlServer&) = delete;

    // Binds the listening sockets (the line protocol's unless only --http was given, and the
    // HTTP side's with --http); the line protocol's port, 0 without one, or -1 with the
    // reason on the log.
    int Listen();
    // After Listen: the HTTP side's port, or -1 without one.
    int HttpPort() const;
    // Connects and serves until Stop, SIGINT or SIGTERM; closes the clients and the link.
    void Run();
    // From any thread.
    void Stop();

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The serve command: listens, says "listening on ADDR:PORT" and "http on http://ADDR:PORT/"
// on `out`, runs until a signal. A listener beyond loopback needs a token.
int ServeCtl(ProcessorLink& link, const CtlOptions& options, std::ostream& out, std::ostream& err);
