/*
 * Checks the Host and Origin headers of a request and limits what each peer may have open and how
 * fast it may ask. The header checks keep no state, while CtlPeerLimits holds one entry per peer
 * plus totals under its mutex. Each Enter that returns true needs one matching Leave, or that
 * place stays taken.
 */
#include "ctl_http_guard.h"

#include <algorithm>

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Enough for a show network; beyond it the idle ones are swept.
constexpr size_t kPeersKept = 1024;

bool IsLoopback(const std::string& address) {
    return address.rfind("127.", 0) == 0;
}

}  // namespace

bool CtlHostAllowed(const std::string& host, const std::string& localAddress, int localPort,
                    const std::vector<std::string>& names) {
    const std::string given = Lower(host);
    const std::string port = ":" + std::to_string(localPort);
    std::vector<std::string> allowed = {localAddress};
    if (IsLoopback(localAddress)) {
        allowed.push_back("localhost");
    }
    for (const std::string& name : names) allowed.push_back(Lower(name));
    for (const std::string& name : allowed) {
        // A name given with its port must match it; one without may come with this port.
        if (given == name || given == name + port) {
            return true;
        }
        if (localPort == 80 && given == name + ":80") {
            return true;
        }
    }
    return false;
}

bool CtlOriginAllowed(const std::string& origin, bool present, const std::string& host) {
    if (!present) {
        return true;
    }
    return Lower(origin) == "http://" + Lower(host);
}

bool CtlPeerLimits::EnterConnection(const std::string& peer) {
    std::lock_guard<std::mutex> lock(mutex_);
    Peer& p = peers_[peer];
    // Both limits are tested before either count moves, so a refusal leaves nothing to undo.
    if (p.connections >= limits_.connectionsPerPeer || connections_ >= limits_.workers) {
        return false;
    }
    ++p.connections;
    ++connections_;
    return true;
}

void CtlPeerLimits::LeaveConnection(const std::string& peer) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = peers_.find(peer);
    // A Leave without its Enter changes nothing, which keeps the total equal to the sum over the
    // peers.
    if (found != peers_.end() && found->second.connections > 0) {
        --found->second.connections;
        --connections_;
    }
}

bool CtlPeerLimits::EnterStream(const std::string& peer) {
    std::lock_guard<std::mutex> lock(mutex_);
    Peer& p = peers_[peer];
    if (p.streams >= limits_.streamsPerPeer || streams_ >= limits_.streams) {
        return false;
    }
    ++p.streams;
    ++streams_;
    return true;
}

void CtlPeerLimits::LeaveStream(const std::string& peer) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = peers_.find(peer);
    if (found != peers_.end() && found->second.streams > 0) {
        --found->second.streams;
        --streams_;
    }
}

bool CtlPeerLimits::TakeRequest(const std::string& peer,
                                std::chrono::steady_clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (peers_.size() > kPeersKept) {
        ForgetIdle(now);
    }
    Peer& p = peers_[peer];
    // A new peer starts with a full bucket. With a burst of 20 and 10 requests per second, an
    // empty one holds 5 tokens after half a second.
    if (p.fresh) {
        p.fresh = false;
        p.tokens = limits_.burst;
    } else {
        const double seconds = std::chrono::duration<double>(now - p.filled).count();
        p.tokens = std::min(limits_.burst, p.tokens + seconds * limits_.requestsPerSecond);
    }
    p.filled = now;
    if (p.tokens < 1) {
        return false;
    }
    p.tokens -= 1;
    return true;
}

// A peer with nothing open whose bucket has filled up again is like one never seen.
void CtlPeerLimits::ForgetIdle(std::chrono::steady_clock::time_point now) {
    // The time an empty bucket takes to fill: 20 / 10 gives 2 s. Forgetting a peer sooner would
    // hand it a full bucket early.
    const auto refill = std::chrono::duration<double>(limits_.burst / limits_.requestsPerSecond);
    std::erase_if(peers_, [&](const auto& entry) {
        const Peer& p = entry.second;
        return p.connections == 0 && p.streams == 0 && now - p.filled >= refill;
    });
}
