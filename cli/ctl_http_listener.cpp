/*
 * Serves one accepted connection from admission to close on the calling thread. The peer limits
 * are asked first, and a connection they refuse gets a fixed 503 without being read. An admitted
 * one is wrapped in a stream that polls before each read or write, and the library parses and
 * answers its requests one after another through that stream. The loop ends on the request limit,
 * a quiet client, a failed or closing request, or the shared stopping flag.
 */
#include "ctl_http_listener.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace {

using SteadyClock = std::chrono::steady_clock;

// A request must arrive whole within this time, however slowly its bytes trickle in.
constexpr auto kRequestTime = std::chrono::seconds(10);
constexpr int kReadTimeoutMs = 5000;
constexpr int kWriteTimeoutMs = 5000;
constexpr int kKeepAliveMs = 5000;
// The keep-alive wait looks this often whether the server is stopping.
constexpr int kStopCheckMs = 100;

// A socket as the library's request reader sees it, with a deadline for the whole request.
class PeerStream : public httplib::Stream {
public:
    // The deadline starts at the clock's epoch, so StartRequest must run before the first read.
    explicit PeerStream(int fd) : fd_(fd) {}

    void StartRequest() { deadline_ = SteadyClock::now() + kRequestTime; }

    bool is_readable() const override { return Ready(POLLIN, ReadWait()); }
    bool is_writable() const override { return Ready(POLLOUT, kWriteTimeoutMs); }
    ssize_t read(char* ptr, size_t size) override {
        if (!is_readable()) {
            return -1;
        }
        return recv(fd_, ptr, size, 0);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) {
            return -1;
        }
        return send(fd_, ptr, size, MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        Address(getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        Address(getsockname, ip, port);
    }
    socket_t socket() const override { return fd_; }

private:
    // The shorter of the read timeout and what is left of the request: 8 s left waits 5000 ms, 3 s
    // left waits 3000. Past the deadline it is 0, so poll returns at once and only bytes already
    // there are read.
    int ReadWait() const {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - SteadyClock::now());
        return static_cast<int>(std::clamp<long long>(left.count(), 0, kReadTimeoutMs));
    }
    // A hang-up or error also counts as ready, so that the following recv or send reports it
    // instead of waiting out the timeout.
    bool Ready(short events, int ms) const {
        pollfd wait{fd_, events, 0};
        return poll(&wait, 1, ms) > 0 && (wait.revents & (events | POLLHUP | POLLERR));
    }
    template <typename F>
    void Address(F get, std::string& ip, int& port) const {
        sockaddr_in addr{};
        socklen_t size = sizeof addr;
        if (get(fd_, reinterpret_cast<sockaddr*>(&addr), &size) == 0) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
            ip = text;
            port = ntohs(addr.sin_port);
        }
    }

    int fd_;
    SteadyClock::time_point deadline_{};
};

std::string PeerOf(int fd) {
    PeerStream stream(fd);
    std::string ip;
    int port = 0;
    stream.get_remote_ip_and_port(ip, port);
    return ip;
}

}  // namespace

void CtlHttpListener::Close() {
    // The exchange hands the descriptor to one caller only, so a second Close finds INVALID_SOCKET
    // and cannot close a reused number.
    const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
    if (sock != INVALID_SOCKET) {
        shutdown(sock, SHUT_RDWR);
        close(sock);
    }
}

bool CtlHttpListener::process_and_close_socket(socket_t sock) {
    const std::string peer = PeerOf(sock);
    if (!peers_.EnterConnection(peer)) {
        static const std::string kFull =
            "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Type: "
            "text/plain\r\nContent-Length: 21\r\n\r\ntoo many connections\n";
        // MSG_DONTWAIT keeps a refused client that does not read from holding up this thread.
        send(sock, kFull.data(), kFull.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        shutdown(sock, SHUT_RDWR);
        close(sock);
        log_("vuz460ctl serve: HTTP client " + peer + " refused: too many connections");
        return true;
    }
    PeerStream stream(sock);
    bool served = true;
    for (size_t left = keep_alive_max_count_; left > 0 && !stopping_; --left) {
        // The first request skips this wait, as its own deadline covers it. Later ones get 50
        // quiet polls of 100 ms, which makes 5000.
        if (left < keep_alive_max_count_) {
            int waited = 0;
            pollfd wait{sock, POLLIN, 0};
            while (waited < kKeepAliveMs && !stopping_ && poll(&wait, 1, kStopCheckMs) == 0) {
                waited += kStopCheckMs;
            }
            // A poll that failed or saw only a hang-up leaves POLLIN unset and ends the connection
            // too.
            if (waited >= kKeepAliveMs || stopping_ || !(wait.revents & POLLIN)) {
                break;
            }
        }
        stream.StartRequest();
        bool closed = false;
        // With left at 1 the library is told that this is the connection's last request.
        served = process_request(stream, left == 1, closed, [](httplib::Request&) {});
        if (!served || closed) {
            break;
        }
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
    peers_.LeaveConnection(peer);
    return served;
}
