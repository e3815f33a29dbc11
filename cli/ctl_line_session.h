#pragma once

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/streambuf.hpp>
#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "ctl_serve_client.h"

class CtlLoginDelay;
class CtlServeHub;

// One client of the line protocol: reads its lines, answers each in the order sent (at once
// what needs no processor, through the hub's queue the rest) and writes back what comes.
class CtlLineSession : public CtlServeClient, public std::enable_shared_from_this<CtlLineSession> {
public:
    // With a `token`, the first line must be "auth TOKEN"; a wrong one waits its turn in
    // `delay` before the connection closes.
    CtlLineSession(CtlServeHub& hub, uint64_t id, asio::ip::tcp::socket socket, std::string token,
                   CtlLoginDelay& delay);

    void Start();

    void Answered(uint64_t ticket, const std::string& text) override;
    void Record(const std::string& line) override;
    void Notice(const std::string& line) override;
    void Finish(const std::string& last) override;
    bool Idle(std::chrono::steady_clock::time_point& since) const override;

private:
    // One line sent, in the order of its answer. A subscription takes effect when its answer
    // goes out, so that what follows the answer matches what it says.
    struct Slot {
        enum class Effect { kNone, kWatch, kUnwatch, kNoticesOn, kNoticesOff };
        Effect effect = Effect::kNone;
        bool ready = false;
        std::string text;
    };

    void Read();
    void OnRead(const asio::error_code& error, size_t size);
    void TakeLine(const std::string& line);
    void Flush();
    std::string Subscribe(Slot::Effect effect);
    void Send(const std::string& text);
    void Write();
    void OnWritten(const asio::error_code& error);
    void CutOff(const std::string& last);
    void RefuseHttp();
    void Authenticate(const std::string& line);
    void ArmIdleTimer();
    void CloseWhenDone();
    void Close();

    CtlServeHub& hub_;
    uint64_t id_;
    std::string token_;
    CtlLoginDelay& delay_;
    bool authenticated_;
    bool refused_ = false;  // a wrong first line: nothing more is read
    asio::ip::tcp::socket socket_;
    asio::streambuf input_;
    asio::steady_timer lastWord_;
    asio::steady_timer idle_;
    std::string peer_;
    std::deque<Slot> slots_;
    uint64_t firstTicket_ = 0;  // the ticket of slots_.front()
    std::deque<std::string> outbox_;
    size_t unsent_ = 0;
    bool watching_ = false;
    bool notices_ = false;
    // The last line, or the last answer when that came later.
    std::chrono::steady_clock::time_point idleSince_;
    bool tooLong_ = false;
    bool readDone_ = false;
    bool finishing_ = false;
    bool closed_ = false;
};
