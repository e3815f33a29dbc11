#include "ctl_http_hub_client.h"

#include <asio/post.hpp>

#include "ctl_client_line.h"
#include "ctl_serve_hub.h"

CtlHttpHubClient::CtlHttpHubClient(CtlServeHub& hub, asio::io_context& io, uint64_t id)
    : hub_(hub), io_(io), id_(id) {}

void CtlHttpHubClient::Submit(uint64_t ticket, std::string line) {
    asio::post(io_, [this, ticket, line = std::move(line)] { Take(ticket, line); });
}

void CtlHttpHubClient::Take(uint64_t ticket, const std::string& line) {
    CtlClientLine read = ReadClientLine(line);
    if (read.kind == CtlClientLine::Kind::kDevice && (gone_ || hub_.Stopping())) {
        http_->Answer(ticket, CtlAnswerText(read.request, CtlFailure(read.request, kCtlLinkFailed,
                                                                     "the server is stopping")));
        return;
    }
    switch (read.kind) {
        case CtlClientLine::Kind::kDevice:
            hub_.Submit(id_, ticket, std::move(read.request));
            break;
        case CtlClientLine::Kind::kAnswered:
            http_->Answer(ticket, read.answer);
            break;
        default:
            // The page refuses subscriptions before they get here: /api/events has them all.
            http_->Answer(ticket, R"({"error":"GET /api/events follows the record and the link"})");
            break;
    }
}

void CtlHttpHubClient::Answered(uint64_t ticket, const std::string& text) {
    http_->Answer(ticket, text);
}

void CtlHttpHubClient::Waiting(uint64_t ticket, int ms) {
    http_->Waiting(ticket, ms);
}

void CtlHttpHubClient::Record(const std::string& line) {
    http_->RecordChanged(line);
}

void CtlHttpHubClient::Notice(const std::string& line) {
    http_->LinkNotice(line);
}

// The hub has had every waiting request answered by now; the HTTP side itself stops after the
// I/O loop, since its streams and requests do not run on it.
void CtlHttpHubClient::Finish(const std::string&) {
    if (!gone_) {
        gone_ = true;
        hub_.Leave(id_);
    }
}

bool CtlHttpHubClient::Idle(std::chrono::steady_clock::time_point&) const {
    return false;
}
