/*
 * Writes raw request bytes to a blocking TCP socket and parses what comes back into a status,
 * headers and a body. The constructor connects; after Send, Read and ReadMore take their results
 * out of buffer_, calling Fill while it holds too little. Bytes beyond a reply of known length
 * stay in buffer_, so one connection can carry several exchanges. A failed connect leaves fd_ at
 * -1, and then Send returns false and Read gives status 0.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>

// A plain HTTP/1.1 client over loopback: the request is written as given, byte for byte, so
// that tests can send what a browser never would. `from` picks the client's own loopback
// address (127.0.0.x), so that one test can play several peers.
class HttpClient {
public:
    struct Reply {
        int status = 0;                              // 0: no reply (refused or closed)
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };

    explicit HttpClient(int port, const char* from = "127.0.0.1") {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in self{};
        self.sin_family = AF_INET;
        inet_pton(AF_INET, from, &self.sin_addr);
        // Port 0 in `self` lets the system pick the local port. The bind must come before connect,
        // which would otherwise choose the source address itself.
        bind(fd_, reinterpret_cast<sockaddr*>(&self), sizeof self);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            Close();
        }
    }
    ~HttpClient() { Close(); }
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    bool Send(const std::string& text) {
        size_t done = 0;
        while (fd_ >= 0 && done < text.size()) {
            // send may take just part of the text, hence the loop. MSG_NOSIGNAL turns a write to a
            // closed connection into an error instead of a SIGPIPE that would end the test
            // process.
            const ssize_t n = send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            done += static_cast<size_t>(n);
        }
        return fd_ >= 0;
    }

    // One reply: the head, then a body of Content-Length bytes (or up to `until` for a
    // stream, or to the close).
    Reply Read(int timeoutMs = 10000, const std::string& until = "") {
        Reply reply;
        // One deadline covers head and body together, so a trickling server cannot stretch the
        // wait.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        size_t head = std::string::npos;
        while ((head = buffer_.find("\r\n\r\n")) == std::string::npos) {
            if (!Fill(deadline)) {
                return reply;
            }
        }
        std::string lines = buffer_.substr(0, head);
        buffer_.erase(0, head + 4);
        // For "HTTP/1.1 303 See Other" the first space is at 8, so the three characters from 9
        // give 303.
        reply.status = std::atoi(lines.substr(lines.find(' ') + 1, 3).c_str());
        size_t at = lines.find("\r\n");
        while (at != std::string::npos) {
            const size_t next = lines.find("\r\n", at + 2);
            // On the last header line `next` is npos, and the huge count makes substr run to the
            // end.
            const std::string line = lines.substr(at + 2, next - at - 2);
            const size_t colon = line.find(':');
            std::string name = line.substr(0, colon);
            for (char& c : name) c = static_cast<char>(std::tolower(c));
            reply.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
            at = next;
        }
        if (!until.empty()) {
            while (buffer_.find(until) == std::string::npos && Fill(deadline)) {
            }
            // Takes the whole buffer, including what arrived after `until`, or whatever is there
            // when the wait fails.
            reply.body = buffer_;
            buffer_.clear();
            return reply;
        }
        const auto length = reply.headers.find("content-length");
        // Without a Content-Length the size is npos, so the loop below reads until the close or
        // the deadline.
        const size_t size =
            length == reply.headers.end() ? std::string::npos : std::stoul(length->second);
        while (buffer_.size() < size && Fill(deadline)) {
        }
        reply.body = buffer_.substr(0, size);
        buffer_.erase(0, std::min(size, buffer_.size()));
        return reply;
    }

    // More of a stream that Read left open, up to `until`.
    std::string ReadMore(const std::string& until, int timeoutMs = 10000) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (buffer_.find(until) == std::string::npos && Fill(deadline)) {
        }
        const size_t end = buffer_.find(until);
        if (end == std::string::npos) {
            // The partial text stays in buffer_, so a later call can still complete it.
            return "";
        }
        std::string text = buffer_.substr(0, end + until.size());
        buffer_.erase(0, end + until.size());
        return text;
    }

    Reply Exchange(const std::string& request) {
        Send(request);
        return Read();
    }

    bool ok() const { return fd_ >= 0; }
    void Close() {
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
    }

private:
    // Waits once for data and appends one chunk of up to 4096 bytes. False means that the deadline
    // passed, the server closed or the socket failed, so callers loop until they have enough.
    bool Fill(std::chrono::steady_clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{fd_, POLLIN, 0};
        if (fd_ < 0 || left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char chunk[4096];
        const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
    }

    int fd_ = -1;
    std::string buffer_;
};
