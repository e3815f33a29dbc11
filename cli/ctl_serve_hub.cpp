/*
 * Passes requests from the clients to the device and brings its events back to the I/O loop.
 * Submit hands work over with a client id and ticket, and Answer posts the result and looks the id
 * up only when the post runs, so an answer to a client that has left is dropped. The table and the
 * link state carry no lock and rely on being touched from that loop. Stop ends the device on a
 * helper thread, and EndWhenDone reports completion once device and clients are both gone.
 */
#include "ctl_serve_hub.h"

#include <asio/post.hpp>

#include "ctl_client_line.h"

CtlServeHub::CtlServeHub(asio::io_context& io, ProcessorLink& link, CtlDevice::Settings device,
                         CtlServeLimits limits, std::ostream& log)
    : io_(io), limits_(limits), log_(log), device_(link, device, *this) {}

// The helper thread uses device_, and destroying a joinable thread ends the program, so the join
// comes first. The Stop after it serves a hub that was never stopped.
CtlServeHub::~CtlServeHub() {
    if (stopper_.joinable()) {
        stopper_.join();
    }
    device_.Stop();
}

void CtlServeHub::Start() {
    device_.Start();
}

std::optional<uint64_t> CtlServeHub::Admit(bool loopback) {
    if (stopping_) {
        return std::nullopt;
    }
    switch (AdmitClient(clients_.size(), loopback, limits_)) {
        case CtlAdmission::kRefuse:
            return std::nullopt;
        case CtlAdmission::kEvictIdlest: {
            std::shared_ptr<CtlServeClient> idlest;
            // Starts at the latest possible time, so the first idle client found beats it and an
            // earlier one beats that.
            auto idlestSince = std::chrono::steady_clock::time_point::max();
            for (const auto& [id, client] : clients_) {
                std::chrono::steady_clock::time_point since;
                if (client->Idle(since) && since < idlestSince) {
                    idlest = client;
                    idlestSince = since;
                }
            }
            if (!idlest) {
                return std::nullopt;
            }
            // Called after the loop, so a client that leaves at once cannot upset the iteration.
            // One that lingers stays in the table until Leave, which can then briefly hold one
            // more than the limit.
            idlest->Finish("error closed to make room for a new client; idle too long");
            break;
        }
        case CtlAdmission::kAccept:
            break;
    }
    // Ids are not reused, so a late answer cannot reach a newer client.
    return nextId_++;
}

// The slot counts as taken only from here, not from Admit.
void CtlServeHub::Add(uint64_t id, std::shared_ptr<CtlServeClient> client) {
    clients_[id] = std::move(client);
}

// Unlike Leave, this keeps the client in the table.
void CtlServeHub::Forget(uint64_t id) {
    device_.Forget(id);
}

void CtlServeHub::Leave(uint64_t id) {
    device_.Forget(id);
    clients_.erase(id);
    EndWhenDone();
}

void CtlServeHub::Submit(uint64_t id, uint64_t ticket, CtlRequest request) {
    if (stopping_) {
        // Asynchronously, as every answer comes.
        Answer(
            id, ticket,
            CtlAnswerText(request, CtlFailure(request, kCtlLinkFailed, "the server is stopping")));
        return;
    }
    device_.Submit(id, ticket, std::move(request));
}

void CtlServeHub::Stop(std::function<void()> done) {
    if (stopping_) {
        return;
    }
    stopping_ = true;
    done_ = std::move(done);
    // The I/O loop may have nothing else to do until the device has stopped.
    keepRunning_.emplace(io_.get_executor());
    // On its own thread because the device may first have to end an exchange, while the loop must
    // go on delivering answers.
    stopper_ = std::thread([this] {
        // Its answers are posted before the goodbyes below.
        device_.Stop();
        asio::post(io_, [this] {
            for (auto& client : Clients()) client->Finish("bye: the server is stopping");
            // With no clients left, no Leave will come to finish the stop.
            EndWhenDone();
        });
    });
}

void CtlServeHub::EndWhenDone() {
    if (stopping_ && clients_.empty() && !device_.Running() && done_) {
        // Moved out and cleared before the call, so that it runs once however many paths lead
        // here.
        std::function<void()> done = std::move(done_);
        done_ = nullptr;
        keepRunning_.reset();
        done();
    }
}

std::shared_ptr<CtlServeClient> CtlServeHub::Find(uint64_t id) const {
    auto found = clients_.find(id);
    return found == clients_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<CtlServeClient>> CtlServeHub::Clients() const {
    std::vector<std::shared_ptr<CtlServeClient>> all;
    for (const auto& [id, client] : clients_) all.push_back(client);
    return all;
}

void CtlServeHub::Answer(uint64_t client, uint64_t ticket, std::string text) {
    asio::post(io_, [this, client, ticket, text = std::move(text)] {
        if (auto found = Find(client)) {
            found->Answered(ticket, text);
        }
    });
}

void CtlServeHub::Waiting(uint64_t client, uint64_t ticket, int ms) {
    asio::post(io_, [this, client, ticket, ms] {
        if (auto found = Find(client)) {
            found->Waiting(ticket, ms);
        }
    });
}

void CtlServeHub::RecordChanged(const std::string& line) {
    asio::post(io_, [this, line] {
        lastRecord_ = line;
        for (auto& client : Clients()) client->Record(line);
    });
}

void CtlServeHub::LinkChanged(bool up, const std::string& line) {
    asio::post(io_, [this, up, line] {
        log_ << "vuz460ctl serve: " << line << "\n" << std::flush;
        linkUp_ = up;
        lastNotice_ = line;
        if (!up) {
            // A client that starts to watch while the link is down must not be given the old
            // state.
            lastRecord_.clear();
        }
        for (auto& client : Clients()) client->Notice(line);
    });
}
