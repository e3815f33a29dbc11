#pragma once

#include <string>

struct ProcessorLink;

// Opens the transport that `transportKind` chooses, from its settings, into `transport`,
// closing any open one first; no read-back. 1 = open, 0 = failed.
int OpenTransport(ProcessorLink& link);
// Connect: the transport, then the first full read-back; sets `connected`. A link whose
// processor does not answer is closed again.
int Connect(ProcessorLink& link);
// Closes the open transport, if any; always 1. Callers set `connected` to 0 first.
int CloseTransport(ProcessorLink& link);

// 1 when the open transport can no longer carry frames (see Transport::HungUp), or none is
// open.
int TransportLost(const ProcessorLink& link);

// Why the last serial connect could not open its port.
enum class SerialFailure {
    kNone,              // the port opened (or the link is not serial)
    kPermissionDenied,  // the user may not open the device (not in the dialout group)
    kInUse,             // another program holds the port
    kNoSuchPort,        // no such device, or not a terminal
    kOther,             // anything else; SerialFailureText gives the system's text
};
SerialFailure SerialConnectFailure(const ProcessorLink& link);
// The system's text for the last serial open error, "" when there was none.
std::string SerialFailureText(const ProcessorLink& link);
