#include "ctl_line_session.h"

#include <algorithm>
#include <asio/read_until.hpp>
#include <asio/write.hpp>
#include <sstream>

#include "ctl_client_line.h"
#include "ctl_http_line.h"
#include "ctl_login_delay.h"
#include "ctl_serve_hub.h"
#include "ctl_token.h"

namespace {

using asio::ip::tcp;

// A client that is cut off gets this long to take its last line.
constexpr auto kLastWordTime = std::chrono::seconds(1);

// Show-control programs end their lines with "\n", "\r\n" or a bare "\r"; the empty line
// between "\r" and "\n" is ignored like any blank line.
using Bytes = asio::buffers_iterator<asio::streambuf::const_buffers_type>;
std::pair<Bytes, bool> EndOfLine(Bytes begin, Bytes end) {
    for (Bytes at = begin; at != end; ++at) {
        if (*at == '\n' || *at == '\r') {
            return {at + 1, true};
        }
    }
    return {end, false};
}

// Only diff and restore may send a line longer than a command's: they carry a setup
// document. Any other line is cut off as soon as it is too long, end or no end.
bool CarriesDocument(Bytes begin, Bytes end) {
    // The command and its options come first, before the document's opening brace.
    std::string words(begin, begin + std::min<long>(end - begin, 256));
    words = words.substr(0, words.find('{'));
    std::istringstream in(words);
    for (std::string word; in >> word;) {
        if (word == "diff" || word == "restore") {
            return true;
        }
    }
    return false;
}

struct LineEnd {
    size_t longest;
    bool* tooLong;
    std::pair<Bytes, bool> operator()(Bytes begin, Bytes end) const {
        auto found = EndOfLine(begin, end);
        if (!found.second && static_cast<size_t>(end - begin) > longest &&
            !CarriesDocument(begin, end)) {
            *tooLong = true;
            return {end, true};
        }
        if (found.second && static_cast<size_t>(found.first - begin) > longest + 1 &&
            !CarriesDocument(begin, found.first)) {
            *tooLong = true;
        }
        return found;
    }
};

}  // namespace

namespace asio {
template <>
struct is_match_condition<LineEnd> : public std::true_type {};
}  // namespace asio

CtlLineSession::CtlLineSession(CtlServeHub& hub, uint64_t id, tcp::socket socket, std::string token,
                               CtlLoginDelay& delay)
    : hub_(hub),
      id_(id),
      token_(std::move(token)),
      delay_(delay),
      authenticated_(token_.empty()),
      socket_(std::move(socket)),
      input_(std::max(hub.Limits().longestLine, hub.Limits().longestDocumentLine)),
      lastWord_(socket_.get_executor()),
      idle_(socket_.get_executor()),
      idleSince_(std::chrono::steady_clock::now()) {
    asio::error_code ignored;
    socket_.set_option(tcp::no_delay(true), ignored);
    const tcp::endpoint peer = socket_.remote_endpoint(ignored);
    peer_ = peer.address().to_string(ignored) + ":" + std::to_string(peer.port());
}

void CtlLineSession::Start() {
    ArmIdleTimer();
    Read();
}

void CtlLineSession::Read() {
    asio::async_read_until(socket_, input_, LineEnd{hub_.Limits().longestLine, &tooLong_},
                           [self = shared_from_this()](const asio::error_code& error, size_t size) {
                               self->OnRead(error, size);
                           });
}

void CtlLineSession::OnRead(const asio::error_code& error, size_t size) {
    if (closed_ || finishing_) {
        return;
    }
    if (tooLong_) {
        CutOff("error a line is at most " + std::to_string(hub_.Limits().longestLine) +
               " bytes; closing");
        return;
    }
    if (error == asio::error::not_found) {
        CutOff("error a line is at most " + std::to_string(hub_.Limits().longestDocumentLine) +
               " bytes with a setup document; closing");
        return;
    }
    if (error) {
        // The client has said all it will: a last line it ended by closing its side counts,
        // and it still gets the answers to what it sent.
        if (error == asio::error::eof && input_.size() > 0) {
            const std::string last(asio::buffers_begin(input_.data()),
                                   asio::buffers_end(input_.data()));
            input_.consume(input_.size());
            TakeLine(last);
        }
        readDone_ = true;
        CloseWhenDone();
        return;
    }
    const std::string line(asio::buffers_begin(input_.data()),
                           asio::buffers_begin(input_.data()) + static_cast<long>(size) - 1);
    input_.consume(size);
    TakeLine(line);
    if (!closed_ && !finishing_ && !refused_) {
        Read();
    }
}

void CtlLineSession::TakeLine(const std::string& line) {
    if (LooksLikeHttp(line)) {
        RefuseHttp();
        return;
    }
    idleSince_ = std::chrono::steady_clock::now();
    ArmIdleTimer();
    if (line.find_first_not_of(" \t") == std::string::npos) {
        return;
    }
    if (!authenticated_) {
        Authenticate(line);
        return;
    }
    if (slots_.size() >= hub_.Limits().waitingLines) {
        CutOff("error more than " + std::to_string(hub_.Limits().waitingLines) +
               " lines waiting for an answer; closing");
        return;
    }
    CtlClientLine read = ReadClientLine(line);
    const uint64_t ticket = firstTicket_ + slots_.size();
    Slot& slot = slots_.emplace_back();
    if (hub_.Stopping() && read.kind == CtlClientLine::Kind::kDevice) {
        // Answered here: the device no longer takes requests, and the goodbye must follow.
        slot.ready = true;
        slot.text = CtlAnswerText(
            read.request, CtlFailure(read.request, kCtlLinkFailed, "the server is stopping"));
        Flush();
        return;
    }
    switch (read.kind) {
        case CtlClientLine::Kind::kAnswered:
            slot.ready = true;
            slot.text = read.answer;
            break;
        case CtlClientLine::Kind::kWatch:
            slot.ready = true;
            slot.effect = Slot::Effect::kWatch;
            break;
        case CtlClientLine::Kind::kUnwatch:
            slot.ready = true;
            slot.effect = Slot::Effect::kUnwatch;
            break;
        case CtlClientLine::Kind::kNotices:
            slot.ready = true;
            slot.effect = read.on ? Slot::Effect::kNoticesOn : Slot::Effect::kNoticesOff;
            break;
        case CtlClientLine::Kind::kDevice:
            hub_.Submit(id_, ticket, std::move(read.request));
            break;
    }
    Flush();
}

// The first line must be "auth TOKEN"; a wrong one is answered after the failed-login delay,
// and the connection closed.
void CtlLineSession::Authenticate(const std::string& line) {
    const std::string word = "auth ";
    if (line.rfind(word, 0) == 0 && CtlTokenMatches(line.substr(word.size()), token_)) {
        authenticated_ = true;
        Send("ok authenticated");
        return;
    }
    refused_ = true;
    hub_.Log() << "vuz460ctl serve: failed login from " << peer_ << "\n";
    const std::string last = "error the first line must be auth TOKEN; closing";
    auto self = shared_from_this();
    const bool delayed = delay_.After([self, last] {
        asio::post(self->socket_.get_executor(), [self, last] { self->Finish(last); });
    });
    if (!delayed) {
        Finish(last);
    }
}

void CtlLineSession::Answered(uint64_t ticket, const std::string& text) {
    if (closed_ || ticket < firstTicket_ || ticket - firstTicket_ >= slots_.size()) {
        return;
    }
    Slot& slot = slots_[ticket - firstTicket_];
    slot.ready = true;
    slot.text = text;
    Flush();
    CloseWhenDone();
}

// Answers go out in the order their lines came, each as soon as those before it are out.
void CtlLineSession::Flush() {
    while (!closed_ && !slots_.empty() && slots_.front().ready) {
        Slot slot = std::move(slots_.front());
        slots_.pop_front();
        ++firstTicket_;
        Send(slot.effect == Slot::Effect::kNone ? slot.text : Subscribe(slot.effect));
        if (slots_.empty()) {
            idleSince_ = std::chrono::steady_clock::now();
        }
    }
}

std::string CtlLineSession::Subscribe(Slot::Effect effect) {
    switch (effect) {
        case Slot::Effect::kWatch:
            watching_ = true;
            // Where the link stands, so that a watcher need not wait for the next change.
            if (!hub_.LinkUp()) {
                return "ok watching\n" + hub_.LastNotice();
            }
            return hub_.LastRecord().empty() ? "ok watching" : "ok watching\n" + hub_.LastRecord();
        case Slot::Effect::kUnwatch:
            watching_ = false;
            return "ok not watching";
        case Slot::Effect::kNoticesOn:
            notices_ = true;
            return "ok notices on";
        case Slot::Effect::kNoticesOff:
            notices_ = false;
            return "ok notices off";
        case Slot::Effect::kNone:
            break;
    }
    return {};
}

void CtlLineSession::Record(const std::string& line) {
    if (watching_) {
        Send(line);
    }
}

void CtlLineSession::Notice(const std::string& line) {
    if (watching_ || notices_) {
        Send(line);
    }
}

bool CtlLineSession::Idle(std::chrono::steady_clock::time_point& since) const {
    since = idleSince_;
    return !closed_ && !finishing_ && slots_.empty() && !watching_ && !notices_;
}

void CtlLineSession::Send(const std::string& text) {
    if (closed_) {
        return;
    }
    unsent_ += text.size() + 1;
    if (unsent_ > hub_.Limits().unsentBytes) {
        hub_.Log() << "vuz460ctl serve: client " << peer_
                   << " cut off: it does not take its answers\n";
        Close();
        return;
    }
    outbox_.push_back(text + "\n");
    if (outbox_.size() == 1) {
        Write();
    }
}

void CtlLineSession::Write() {
    asio::async_write(socket_, asio::buffer(outbox_.front()),
                      [self = shared_from_this()](const asio::error_code& error, size_t) {
                          self->OnWritten(error);
                      });
}

void CtlLineSession::OnWritten(const asio::error_code& error) {
    if (closed_) {
        return;
    }
    if (error) {
        Close();
        return;
    }
    unsent_ -= outbox_.front().size();
    outbox_.pop_front();
    if (!outbox_.empty()) {
        Write();
    } else {
        CloseWhenDone();
    }
}

void CtlLineSession::Finish(const std::string& last) {
    if (closed_ || finishing_) {
        return;
    }
    finishing_ = true;
    // The answers owed go first: those still waiting for the processor were answered by the
    // device before the server says goodbye, and a cut-off client's are dropped.
    slots_.clear();
    Send(last);
    asio::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_receive, ignored);
    idle_.cancel();
    lastWord_.expires_after(kLastWordTime);
    lastWord_.async_wait([self = shared_from_this()](const asio::error_code&) { self->Close(); });
    CloseWhenDone();
}

void CtlLineSession::CutOff(const std::string& last) {
    hub_.Log() << "vuz460ctl serve: client " << peer_ << " cut off: " << last.substr(6) << "\n";
    hub_.Forget(id_);
    Finish(last);
}

// A browser's request: nothing it carried may run, and nothing is said back.
void CtlLineSession::RefuseHttp() {
    hub_.Log() << "vuz460ctl serve: client " << peer_
               << " cut off: it sent an HTTP request (a web page may be trying to drive the "
                  "processor)\n";
    Close();
}

void CtlLineSession::ArmIdleTimer() {
    const auto timeout = hub_.Limits().idleTimeout;
    if (timeout.count() <= 0) {
        return;
    }
    idle_.expires_after(timeout);
    idle_.async_wait([self = shared_from_this(), timeout](const asio::error_code& error) {
        if (error || self->closed_ || self->finishing_) {
            return;
        }
        std::chrono::steady_clock::time_point since;
        if (!self->Idle(since)) {
            self->ArmIdleTimer();  // watching, or waiting for an answer: not idle
            return;
        }
        const long long ms = timeout.count();
        self->CutOff("error no line for " +
                     (ms % 1000 ? std::to_string(ms) + " ms" : std::to_string(ms / 1000) + " s") +
                     "; closing");
    });
}

void CtlLineSession::CloseWhenDone() {
    if ((readDone_ || finishing_) && slots_.empty() && outbox_.empty()) {
        Close();
    }
}

void CtlLineSession::Close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    asio::error_code ignored;
    lastWord_.cancel();
    idle_.cancel();
    socket_.close(ignored);
    hub_.Leave(id_);
}
