/*
 * Stands in for the device at the far end of a link, over a real pty or loopback socket. The
 * constructor creates that end, writes its path or port into the link's settings and then calls
 * OpenTransport, so the link connects back to it. Reads and writes share fd_ until Close.
 * QueuedBytes and WaitQueued look from the link's side, so a test can Write and then wait for the
 * bytes to arrive.
 */
#include "link_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <thread>

#include "connect.h"
#include "processor_link.h"
#include "serial_port.h"
#include "tcp_socket.h"

LinkPeer::LinkPeer(ProcessorLink& link, Kind kind) {
    if (kind == kPty) {
        fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        // The slave can't be opened until grantpt and unlockpt have succeeded. An early return
        // leaves attached_ false, which ok() reports.
        if (fd_ < 0 || grantpt(fd_) != 0 || unlockpt(fd_) != 0) {
            return;
        }
        // A non-empty ptyPath also tells Stream to use write, since send works only on sockets.
        ptyPath = ptsname(fd_);
        link.transportKind = TransportKind::kSerial;
        link.serial.comName = ptyPath;
        attached_ = OpenTransport(link) == 1;
        return;
    }
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 here, so bind picks a free one and getsockname reads it back into
    // address.
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0) {
            close(listener);
        }
        return;
    }
    link.transportKind = TransportKind::kTcp;
    link.tcp.ipAddress = INADDR_LOOPBACK;
    link.tcp.tcpPort = ntohs(address.sin_port);
    // The kernel completes the connection in the listen backlog, so one thread can connect first
    // and accept afterwards.
    attached_ = OpenTransport(link) == 1;
    fd_ = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    close(listener);
    const int one = 1;
    // Each Write must leave as a segment of its own, so splits reach the link as splits.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

LinkPeer::~LinkPeer() {
    Close();
}

void LinkPeer::Close() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

bool LinkPeer::ReadFrame(std::array<uint8_t, 13>& frame, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t got = 0;
    // The deadline covers the whole frame: if 5 bytes take 1000 of 3000 ms, the other 8 have 2000
    // ms left.
    while (got < frame.size()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{fd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        // Asks only for the missing bytes, so the start of a following frame stays queued for the
        // next call.
        const ssize_t n = read(fd_, frame.data() + got, frame.size() - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

void LinkPeer::Write(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<size_t>(n);
    }
}

void LinkPeer::Stream(const std::atomic<bool>& stop) {
    // A blocking write of a whole chunk could hang when the link stops reading, and `stop` would
    // go unseen. The descriptor stays non-blocking afterwards.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    const std::vector<uint8_t> chunk(4096, 0x55);
    while (!stop) {
        pollfd room{fd_, POLLOUT, 0};
        if (poll(&room, 1, 10) <= 0) {
            continue;
        }
        // MSG_NOSIGNAL: the link closing its end must not kill the test.
        const ssize_t n = ptyPath.empty() ? send(fd_, chunk.data(), chunk.size(), MSG_NOSIGNAL)
                                          : write(fd_, chunk.data(), chunk.size());
        // A full buffer or an interrupted call is retried; other errors mean the link is gone.
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
    }
}

int QueuedBytes(ProcessorLink& link) {
    int queued = 0;
    // With no transport both casts give null, and the result is 0.
    if (auto* serial = dynamic_cast<CSerialPort*>(link.transport.get())) {
        queued = serial->Queued();
    } else if (auto* tcp = dynamic_cast<CTcpSocket*>(link.transport.get());
               tcp == nullptr || ioctl(tcp->handle, FIONREAD, &queued) != 0) {
        queued = 0;
    }
    return queued;
}

CSerialPort& SerialOf(ProcessorLink& link) {
    return dynamic_cast<CSerialPort&>(*link.transport);
}

bool WaitQueued(ProcessorLink& link, int count, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // More than `count` bytes also satisfies the wait.
        if (QueuedBytes(link) >= count) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
