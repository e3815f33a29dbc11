#include "transport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

#include "processor_link.h"
#include "readback.h"
#include "trace.h"

namespace {

// 5 s and 5000 us.
constexpr int kConnectWaitMs = 5005;

int Fail(int& socketHandle) {
    close(socketHandle);
    socketHandle = -1;
    return 0;
}

}  // namespace

int OpenTcp(int& socketHandle, uint32_t ipAddress, int port) {
    if (port < 0 || port > 65535) {
        return 0;
    }
    socketHandle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (socketHandle < 0) {
        socketHandle = -1;
        return 0;
    }
    const int flags = fcntl(socketHandle, F_GETFL);
    if (flags < 0 || fcntl(socketHandle, F_SETFL, flags | O_NONBLOCK) != 0) {
        return Fail(socketHandle);
    }
    // Frames are tiny and paced by time; Nagle would hold a request back behind the previous
    // command until its ACK arrives, eating into the reply window.
    const int on = 1;
    setsockopt(socketHandle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(ipAddress);
    if (connect(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        return 1;
    }
    if (errno != EINPROGRESS) {
        return Fail(socketHandle);
    }
    pollfd wait{socketHandle, POLLIN | POLLOUT, 0};
    int ready;
    do {
        ready = poll(&wait, 1, kConnectWaitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        TraceText("Connection timeout\n");
        return Fail(socketHandle);
    }
    if (ready < 0 || (wait.revents & (POLLIN | POLLOUT | POLLERR | POLLHUP)) == 0) {
        TraceText("Unknown err in connect\n");
        return Fail(socketHandle);
    }
    int pending = 0;
    socklen_t length = sizeof pending;
    if (getsockopt(socketHandle, SOL_SOCKET, SO_ERROR, &pending, &length) != 0) {
        return Fail(socketHandle);
    }
    // A refused or failed connection also wakes the wait; it must not count as connected.
    if (pending != 0) {
        return Fail(socketHandle);
    }
    return 1;
}

int Connect(ProcessorLink& link) {
    // A transport left open would hold the port's exclusive lock against this very attempt.
    CloseTransport(link);
    if (link.useSerial) {
        if (!OpenSerialPort(link.serialPort, SerialDevicePath(link.comName)) ||
            !ConfigureSerialPort(link.serialPort)) {
            link.connected = 0;
            return 0;
        }
    } else {
        if (link.tcpPort < 0 || link.tcpPort > 65535 ||
            !OpenTcp(link.socketHandle, link.ipAddress, link.tcpPort)) {
            link.connected = 0;
            return 0;
        }
    }
    if (!FullReadback(link)) {
        CloseTransport(link);
        link.connected = 0;
        return 0;
    }
    link.connected = 1;
    return 1;
}

int CloseTransport(ProcessorLink& link) {
    CloseSerialPort(link.serialPort);
    if (link.socketHandle >= 0) {
        close(link.socketHandle);
        link.socketHandle = -1;
    }
    return 1;
}
