#pragma once

#include <asio/io_context.hpp>
#include <memory>

#include "ctl_http.h"
#include "ctl_serve_client.h"

class CtlServeHub;

// The HTTP side as one client of the hub: its command lines join the hub's queue with the
// HTTP side's own numbers as tickets, and it watches, so that every record, link notice,
// wait and answer reaches the page.
class CtlHttpHubClient : public CtlServeClient, public CtlHttpQueue {
public:
    CtlHttpHubClient(CtlServeHub& hub, asio::io_context& io, uint64_t id);
    // Where answers and events go; set before the HTTP side starts.
    void Attach(CtlHttpServer& http) { http_ = &http; }

    // CtlHttpQueue, from the HTTP side's threads: the line moves to the I/O thread.
    void Submit(uint64_t ticket, std::string line) override;

    // CtlServeClient, on the I/O thread.
    void Answered(uint64_t ticket, const std::string& text) override;
    void Waiting(uint64_t ticket, int ms) override;
    void Record(const std::string& line) override;
    void Notice(const std::string& line) override;
    void Finish(const std::string& last) override;
    // Never: the page follows every record, as a watcher does.
    bool Idle(std::chrono::steady_clock::time_point& since) const override;

private:
    void Take(uint64_t ticket, const std::string& line);

    CtlServeHub& hub_;
    asio::io_context& io_;
    uint64_t id_;
    CtlHttpServer* http_ = nullptr;
    bool gone_ = false;
};
