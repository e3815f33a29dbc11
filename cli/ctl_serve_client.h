#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// One client of serve, whichever front end it came through (the line protocol, or any other
// that submits to the same hub). Called on the server's I/O thread only.
class CtlServeClient {
public:
    virtual ~CtlServeClient() = default;
    // The answer to the request the client submitted with `ticket`.
    virtual void Answered(uint64_t ticket, const std::string& text) = 0;
    // Request `ticket` was sent and its catalogue wait of `ms` begins.
    virtual void Waiting(uint64_t /*ticket*/, int /*ms*/) {}
    // {"event":"record",...}: for clients that watch.
    virtual void Record(const std::string& line) = 0;
    // "link up: ..." / "link down: ...": for clients that watch or asked for notices.
    virtual void Notice(const std::string& line) = 0;
    // Says `last` once every answer owed is out, then closes.
    virtual void Finish(const std::string& last) = 0;
    // Whether it may give way to a new client when every slot is taken (it awaits no answer
    // and asked for nothing), and since when it has been idle.
    virtual bool Idle(std::chrono::steady_clock::time_point& since) const = 0;
};
