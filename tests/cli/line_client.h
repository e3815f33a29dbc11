#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

// A show-control client of vuz460ctl serve: lines out, lines in, over loopback TCP.
class LineClient {
public:
    explicit LineClient(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            Close();
        }
    }
    ~LineClient() { Close(); }
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    bool ok() const { return fd_ >= 0; }

    void Send(const std::string& text) {
        size_t done = 0;
        while (fd_ >= 0 && done < text.size()) {
            const ssize_t n = send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            done += static_cast<size_t>(n);
        }
    }
    void SendLine(const std::string& line) { Send(line + "\n"); }
    // Says that nothing more will come, as `nc -N` does at the end of its input.
    void ShutdownSending() {
        if (fd_ >= 0) {
            shutdown(fd_, SHUT_WR);
        }
    }

    // The next line (without "\n"), or nothing when none came within `timeoutMs` of real time
    // or the server closed the connection.
    std::optional<std::string> ReadLine(int timeoutMs = 5000) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (size_t end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd wait{fd_, POLLIN, 0};
            if (fd_ < 0 || left.count() <= 0 ||
                poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            char chunk[4096];
            const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) {
                closedByServer_ = true;
                return std::nullopt;
            }
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    // The first line that begins with `prefix`, skipping others; "" when none came.
    std::string ReadLineStartingWith(const std::string& prefix, int timeoutMs = 5000) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            std::optional<std::string> line = ReadLine(static_cast<int>(left.count()) + 1);
            if (!line) {
                return "";
            }
            if (line->rfind(prefix, 0) == 0) {
                return *line;
            }
        }
        return "";
    }

    // True once the server has closed the connection (waits up to `timeoutMs`).
    bool ClosedByServer(int timeoutMs = 3000) {
        while (!closedByServer_ && ReadLine(timeoutMs)) {
        }
        return closedByServer_;
    }

    void Close() {
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
    std::string buffer_;
    bool closedByServer_ = false;
};
