#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "ctl_device.h"
#include "ctl_serve_client.h"
#include "ctl_serve_limits.h"

struct ProcessorLink;

// The core of serve, shared by every front end: the table of clients, the device thread with
// its fair queue, and the record and link state that new watchers start from. A front end
// takes a slot (Admit), adds its client, submits each checked request with a ticket of the
// client's own and gets the answer back through CtlServeClient::Answered; records and link
// notices reach every client, which keeps those it asked for. Everything but the device's
// thread runs on the I/O thread of `io`.
class CtlServeHub : public CtlDeviceEvents {
public:
    CtlServeHub(asio::io_context& io, ProcessorLink& link, CtlDevice::Settings device,
                CtlServeLimits limits, std::ostream& log);
    ~CtlServeHub() override;
    CtlServeHub(const CtlServeHub&) = delete;
    CtlServeHub& operator=(const CtlServeHub&) = delete;

    void Start();

    // A slot for a new client (the idlest one may give way when every slot is taken): its id,
    // or nothing when it is to be turned away.
    std::optional<uint64_t> Admit(bool loopback);
    void Add(uint64_t id, std::shared_ptr<CtlServeClient> client);
    // The client's requests still waiting are dropped (it is being cut off).
    void Forget(uint64_t id);
    // The client is gone, and with it what it still had waiting.
    void Leave(uint64_t id);
    void Submit(uint64_t id, uint64_t ticket, CtlRequest request);

    // The last record sent, and the state of the link with its last notice.
    const std::string& LastRecord() const { return lastRecord_; }
    bool LinkUp() const { return linkUp_; }
    const std::string& LastNotice() const { return lastNotice_; }

    const CtlServeLimits& Limits() const { return limits_; }
    std::ostream& Log() { return log_; }
    bool Stopping() const { return stopping_; }

    // Takes no more requests, lets the device end the exchange it is in (a wait is given up)
    // and answer what was waiting, says "bye: the server is stopping" to every client, and
    // runs `done` once all have gone.
    void Stop(std::function<void()> done);

    // CtlDeviceEvents, on the device's thread: everything moves to the I/O thread.
    void Answer(uint64_t client, uint64_t ticket, std::string text) override;
    void RecordChanged(const std::string& line) override;
    void LinkChanged(bool up, const std::string& line) override;
    void Waiting(uint64_t client, uint64_t ticket, int ms) override;

private:
    std::shared_ptr<CtlServeClient> Find(uint64_t id) const;
    // A copy: a client may leave while it is told something.
    std::vector<std::shared_ptr<CtlServeClient>> Clients() const;
    void EndWhenDone();

    asio::io_context& io_;
    CtlServeLimits limits_;
    std::ostream& log_;
    CtlDevice device_;
    std::map<uint64_t, std::shared_ptr<CtlServeClient>> clients_;
    uint64_t nextId_ = 1;
    std::string lastRecord_;
    bool linkUp_ = false;
    std::string lastNotice_ = "link down: not connected yet; connecting";
    bool stopping_ = false;
    std::function<void()> done_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning_;
    std::thread stopper_;
};
