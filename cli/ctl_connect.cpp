/*
 * Opens the link and puts a failure into words. ConnectCtl tells the failures apart by whether a
 * frame was written and by which ID answered; LinkWhere and SerialRefusal supply the place and the
 * reason for its messages.
 */
#include "ctl_connect.h"

#include <sstream>

#include "connect.h"
#include "processor_link.h"
#include "serial_port.h"

std::string LinkWhere(const ProcessorLink& link) {
    std::ostringstream s;
    switch (link.transportKind) {
        case TransportKind::kSerial:
            s << "serial port " << SerialDevicePath(link.serial.comName);
            break;
        case TransportKind::kTcp: {
            // The address is held with its first number in the highest byte. For 0xC0A80064, a >>
            // 16 & 255 gives 0xA8, printed as 168; the shift binds tighter than the &.
            const uint32_t a = link.tcp.ipAddress;
            s << "TCP " << (a >> 24) << "." << (a >> 16 & 255) << "." << (a >> 8 & 255) << "."
              << (a & 255) << ":" << link.tcp.tcpPort;
            break;
        }
    }
    s << ", device ID " << link.deviceId;
    return s.str();
}

std::string SerialRefusal(const ProcessorLink& link) {
    switch (SerialConnectFailure(link)) {
        case SerialFailure::kNone:
            return "";
        case SerialFailure::kPermissionDenied:
            return "permission denied: the user must be in the dialout group (sudo usermod -aG "
                   "dialout $USER, then log in again)";
        case SerialFailure::kInUse:
            return "the port is in use by another program";
        case SerialFailure::kNoSuchPort:
            return "no such port";
        case SerialFailure::kOther:
            break;
    }
    // Reached only for kOther, where no fixed wording fits.
    return SerialFailureText(link);
}

std::string ConnectCtl(ProcessorLink& link, CtlReported& reported) {
    // Clears what an earlier attempt left behind, so the frame count tested below belongs to this
    // one.
    reported.Reset();
    if (!Connect(link)) {
        // Connect writes its first frame only once the transport is open.
        if (reported.FramesWritten() == 0) {
            // Only a serial port has a reason to look up; for TCP the message ends after the
            // address.
            const std::string reason =
                link.transportKind == TransportKind::kSerial ? SerialRefusal(link) : "";
            return "refused: cannot open " + LinkWhere(link) +
                   (reason.empty() ? "" : ": " + reason);
        }
        return "no answer: " + LinkWhere(link) +
               " opened, but no processor answered (check the device ID and that the processor "
               "is on)";
    }
    // Processors ignore frames for other IDs; one that answers anyway tells its own in byte 1.
    if (reported.AnsweringId() != link.deviceId) {
        const std::string message = "wrong device ID: the processor at " + LinkWhere(link) +
                                    " answers as device ID " +
                                    std::to_string(reported.AnsweringId());
        // A transport that opened to the wrong processor must not stay usable, so the connected
        // flag is cleared and the transport closed before returning.
        link.connected = 0;
        CloseTransport(link);
        return message;
    }
    reported.TakeFrames();
    return "";
}
