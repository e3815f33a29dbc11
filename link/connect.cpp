/*
 * Opens, checks and closes the link's transport, and turns the stored serial error number into a
 * reason and a text. Connect counts a link as up only after the first full read-back succeeds;
 * OpenTransport itself does not set `connected`. The failure functions read `serial.openError`,
 * which is cleared before each open attempt, so they must be asked before the next one.
 */
#include "connect.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "processor_link.h"
#include "readback.h"
#include "transport_kinds.h"

int OpenTransport(ProcessorLink& link) {
    // A transport left open would hold the port's exclusive lock against this very attempt.
    CloseTransport(link);
    // The reason a port did not open is that of this attempt, whatever kind it opens.
    link.serial.openError = 0;
    link.transport = OpenChosenTransport(link);
    return link.transport ? 1 : 0;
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
    switch (link.serial.openError) {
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
        // ENOTDIR means a file stands where the path needs a folder, EISDIR that the path is
        // itself a folder; neither names a port.
        case ENOTDIR:
        case EISDIR:
            return SerialFailure::kNoSuchPort;
        default:
            return SerialFailure::kOther;
    }
}

std::string SerialFailureText(const ProcessorLink& link) {
    return link.serial.openError != 0 ? std::strerror(link.serial.openError) : "";
}

int TransportLost(const ProcessorLink& link) {
    // The null test comes first, so HungUp is not called through an empty pointer.
    return !link.transport || link.transport->HungUp() ? 1 : 0;
}
