#include "tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

#include "trace.h"

namespace {

// How long a connect that is under way may take: 5 s and 5000 us.
constexpr int kConnectWaitMs = 5005;

int Fail(CTcpSocket& socket) {
    socket.Close();
    return 0;
}

}  // namespace

CTcpSocket::~CTcpSocket() {
    Close();
}

int CTcpSocket::Write(const uint8_t* bytes, int count) {
    if (handle < 0) {
        return 0;
    }
    // A peer that closed the connection must not kill the program with SIGPIPE.
    const ssize_t sent = send(handle, bytes, static_cast<size_t>(count), MSG_NOSIGNAL);
    return sent > 0 ? count : 0;
}

int CTcpSocket::ReadQueued(uint8_t* buffer, int maxBytes) {
    if (handle < 0 || maxBytes <= 0) {
        return 0;
    }
    const ssize_t n = recv(handle, buffer, static_cast<size_t>(maxBytes), MSG_DONTWAIT);
    return n > 0 ? static_cast<int>(n) : 0;
}

bool CTcpSocket::DiscardQueued() {
    if (handle < 0) {
        return true;
    }
    uint8_t scratch[4096];
    for (int dropped = 0; dropped <= kDiscardLimit;) {
        const ssize_t n = recv(handle, scratch, sizeof scratch, MSG_DONTWAIT);
        if (n <= 0) {
            return true;
        }
        dropped += static_cast<int>(n);
    }
    return false;
}

void CTcpSocket::Close() {
    if (handle >= 0) {
        close(handle);
        handle = -1;
    }
}

int OpenTcp(CTcpSocket& socket, uint32_t ipAddress, int port) {
    socket.Close();
    if (port < 0 || port > 65535) {
        return 0;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        return 0;
    }
    socket.handle = fd;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        return Fail(socket);
    }
    // Frames are tiny and paced by time; Nagle would hold a request back behind the previous
    // command until its ACK arrives, eating into the reply window.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(ipAddress);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        return 1;
    }
    if (errno != EINPROGRESS) {
        return Fail(socket);
    }
    pollfd wait{fd, POLLIN | POLLOUT, 0};
    int ready;
    do {
        ready = poll(&wait, 1, kConnectWaitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        TraceText("Connection timeout\n");
        return Fail(socket);
    }
    if (ready < 0 || (wait.revents & (POLLIN | POLLOUT | POLLERR | POLLHUP)) == 0) {
        TraceText("Unknown err in connect\n");
        return Fail(socket);
    }
    int pending = 0;
    socklen_t length = sizeof pending;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length) != 0) {
        return Fail(socket);
    }
    // A refused or failed connection also wakes the wait; it must not count as connected.
    if (pending != 0) {
        return Fail(socket);
    }
    return 1;
}

bool CTcpSocket::HungUp() const {
    if (handle < 0) {
        return true;
    }
    // POLLRDHUP: the peer shut its side; reply bytes alone only raise POLLIN.
    pollfd check{handle, POLLIN | POLLRDHUP, 0};
    return poll(&check, 1, 0) > 0 && (check.revents & (POLLERR | POLLHUP | POLLRDHUP)) != 0;
}
