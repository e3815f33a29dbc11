#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// What one browser or tool may take of the HTTP side, so that one cannot starve the others.
struct CtlHttpLimits {
    size_t bodyBytes = 4096;    // a command or a login is a few dozen bytes
    size_t headerBytes = 8192;  // all header lines of one request together
    size_t workers = 48;        // connections served at once, over all peers
    size_t connectionsPerPeer = 12;
    size_t streamsPerPeer = 4;  // open /api/events of one address
    size_t streams = 24;        // over all peers: the rest of the workers stay for requests
    double requestsPerSecond = 20;
    double burst = 60;      // a page's start-up loads several assets at once
    size_t sessions = 256;  // logged-in browsers remembered
};

// The Host header must name this server: the address the connection came in on or a name
// given with --http-host. A page that a foreign name resolved to this machine (DNS
// rebinding) sends its own name and is refused.
bool CtlHostAllowed(const std::string& host, const std::string& localAddress, int localPort,
                    const std::vector<std::string>& names);

// A state-changing request from a browser carries the page's origin; it must be this server
// as the Host header names it. Tools send none.
bool CtlOriginAllowed(const std::string& origin, bool present, const std::string& host);

// Connections, event streams and the request rate of each peer address. Thread-safe.
class CtlPeerLimits {
public:
    explicit CtlPeerLimits(const CtlHttpLimits& limits) : limits_(limits) {}

    bool EnterConnection(const std::string& peer);
    void LeaveConnection(const std::string& peer);
    bool EnterStream(const std::string& peer);
    void LeaveStream(const std::string& peer);
    // A token bucket per peer: false once the peer asks faster than the rate allows.
    bool TakeRequest(const std::string& peer, std::chrono::steady_clock::time_point now);

private:
    struct Peer {
        size_t connections = 0;
        size_t streams = 0;
        double tokens = 0;
        std::chrono::steady_clock::time_point filled{};
        bool fresh = true;
    };
    void ForgetIdle(std::chrono::steady_clock::time_point now);

    CtlHttpLimits limits_;
    std::mutex mutex_;
    std::map<std::string, Peer> peers_;
    size_t streams_ = 0;
    size_t connections_ = 0;
};
