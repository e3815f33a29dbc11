#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// A bare client of the simulator, written against the wire format alone, so the
// simulator's tests do not lean on the program's link code.
class SimClient {
public:
    using Bytes = std::vector<uint8_t>;

    // `receiveBuffer` > 0 shrinks the socket's receive buffer, so that a client that reads
    // nothing holds up the simulator's replies soon.
    static SimClient Tcp(int port, int receiveBuffer = 0) {
        SimClient c;
        c.fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0)
            setsockopt(c.fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(c.fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            c.Close();
        int on = 1;
        if (c.fd_ >= 0)
            setsockopt(c.fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        c.socket_ = true;
        return c;
    }

    static SimClient Pty(const std::string& path) {
        SimClient c;
        c.fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw{};
        if (c.fd_ >= 0 && tcgetattr(c.fd_, &raw) == 0) {
            cfmakeraw(&raw);
            tcsetattr(c.fd_, TCSANOW, &raw);
        }
        return c;
    }

    SimClient(SimClient&& other) noexcept : fd_(other.fd_), socket_(other.socket_) {
        other.fd_ = -1;
    }
    ~SimClient() { Close(); }

    bool ok() const { return fd_ >= 0; }
    void Close() {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

    void Write(const Bytes& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = socket_ ? send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                                : write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                return;
            done += static_cast<size_t>(n);
        }
    }

    // Writes `frame` over and over without reading a reply, until the other end has taken
    // nothing for `stallMs`; returns the number of bytes written. Leaves the client
    // non-blocking.
    size_t Flood(const Bytes& frame, int stallMs) {
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
        Bytes block;
        for (int i = 0; i < 64; ++i) block.insert(block.end(), frame.begin(), frame.end());
        size_t written = 0, offset = 0;
        for (;;) {
            ssize_t n = socket_
                            ? send(fd_, block.data() + offset, block.size() - offset, MSG_NOSIGNAL)
                            : write(fd_, block.data() + offset, block.size() - offset);
            if (n > 0) {
                written += static_cast<size_t>(n);
                offset = (offset + static_cast<size_t>(n)) % block.size();
                continue;
            }
            if (n < 0 && errno == EAGAIN) {
                pollfd wait{fd_, POLLOUT, 0};
                if (poll(&wait, 1, stallMs) > 0)
                    continue;
            }
            return written;
        }
    }

    // One read of whatever arrives within `timeoutMs`; empty on time-out, {} and closed()
    // on end of stream.
    Bytes ReadSome(int timeoutMs) {
        pollfd wait{fd_, POLLIN, 0};
        if (poll(&wait, 1, timeoutMs) <= 0)
            return {};
        uint8_t buffer[256];
        ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) {
            closed_ = true;
            return {};
        }
        return Bytes(buffer, buffer + n);
    }

    // Gathers `count` bytes, each read recorded in `pieces`, within `timeoutMs` in all.
    Bytes Read(size_t count, int timeoutMs = 2000, std::vector<Bytes>* pieces = nullptr) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        Bytes got;
        while (got.size() < count && !closed_) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            Bytes piece = ReadSome(static_cast<int>(left.count()));
            if (pieces && !piece.empty())
                pieces->push_back(piece);
            got.insert(got.end(), piece.begin(), piece.end());
        }
        return got;
    }

    Bytes Request(const Bytes& frame, int timeoutMs = 2000) {
        Write(frame);
        return Read(13, timeoutMs);
    }

    bool closed() const { return closed_; }

private:
    SimClient() = default;
    int fd_ = -1;
    bool socket_ = false;
    bool closed_ = false;
};

inline std::vector<uint8_t> SimFrameBytes(int id, int code, std::vector<int> params = {}) {
    std::vector<uint8_t> f(13, 0);
    f[0] = 0x90;
    f[1] = static_cast<uint8_t>(id);
    f[2] = static_cast<uint8_t>(code);
    for (size_t i = 0; i < params.size() && i < 9; ++i) f[3 + i] = static_cast<uint8_t>(params[i]);
    f[12] = 0x90;
    return f;
}

inline std::vector<uint8_t> SimReadBytes(int subCode, int index = 0, int id = 1) {
    return SimFrameBytes(id, 0xFE, {subCode, index});
}
