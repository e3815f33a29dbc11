#include "connect.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "processor_link.h"
#include "readback.h"
#include "serial_port.h"
#include "tcp_socket.h"

namespace {

int OpenSerial(ProcessorLink& link) {
    auto port = std::make_unique<CSerialPort>();
    const int opened =
        OpenSerialPort(*port, SerialDevicePath(link.comName)) && ConfigureSerialPort(*port);
    link.serialError = port->lastError;
    if (!opened) {
        return 0;
    }
    link.transport = std::move(port);
    return 1;
}

int OpenNetwork(ProcessorLink& link) {
    // A port above 65535 fails without any network activity.
    if (link.tcpPort < 0 || link.tcpPort > 65535) {
        return 0;
    }
    auto socket = std::make_unique<CTcpSocket>();
    if (!OpenTcp(*socket, link.ipAddress, link.tcpPort)) {
        return 0;
    }
    link.transport = std::move(socket);
    return 1;
}

}  // namespace

int OpenTransport(ProcessorLink& link) {
    // A transport left open would hold the port's exclusive lock against this very attempt.
    CloseTransport(link);
    link.serialError = 0;
    switch (link.transportKind) {
        case TransportKind::kSerial:
            return OpenSerial(link);
        case TransportKind::kTcp:
            return OpenNetwork(link);
    }
    return 0;
}

int Connect(ProcessorLink& link) {
    if (!OpenTransport(link)) {
        link.connected = 0;
        return 0;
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
    if (link.transport) {
        link.transport->Close();
        link.transport.reset();
    }
    return 1;
}

SerialFailure SerialConnectFailure(const ProcessorLink& link) {
    switch (link.serialError) {
        case 0:
            return SerialFailure::kNone;
        case EACCES:
        case EPERM:
            return SerialFailure::kPermissionDenied;
        case EBUSY:
        case EWOULDBLOCK:
            return SerialFailure::kInUse;
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
        case EISDIR:
            return SerialFailure::kNoSuchPort;
        default:
            return SerialFailure::kOther;
    }
}

std::string SerialFailureText(const ProcessorLink& link) {
    return link.serialError != 0 ? std::strerror(link.serialError) : "";
}

int TransportLost(const ProcessorLink& link) {
    return !link.transport || link.transport->HungUp() ? 1 : 0;
}
