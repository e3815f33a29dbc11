#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <string>

#include "ctl_http_guard.h"

// The library's HTTP server with each connection admitted by the peer limits before a byte of
// it is read, and each request given a deadline to arrive whole. The keep-alive loop is ours;
// reading and answering the requests stays the library's.
class CtlHttpListener : public httplib::Server {
public:
    CtlHttpListener(CtlPeerLimits& peers, const std::atomic<bool>& stopping,
                    std::function<void(const std::string&)> log)
        : peers_(peers), stopping_(stopping), log_(std::move(log)) {}

    // Closes the listening socket, also before the accept loop has begun, which stop() alone
    // would miss.
    void Close();

private:
    bool process_and_close_socket(socket_t sock) override;

    CtlPeerLimits& peers_;
    const std::atomic<bool>& stopping_;
    std::function<void(const std::string&)> log_;
};
