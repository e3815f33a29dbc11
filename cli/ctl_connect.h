#pragma once

#include <string>

#include "ctl_reported.h"

struct ProcessorLink;

// "TCP 192.168.0.100:4001, device ID 1" or "serial port /dev/ttyUSB0, device ID 1".
std::string LinkWhere(const ProcessorLink& link);

// Why the last serial open of `link` failed, as the Communication page says it ("permission
// denied: the user must be in the dialout group ..."); "" when it opened.
std::string SerialRefusal(const ProcessorLink& link);

// Connect (transport, then the full read-back) with the reason when it fails: "" once
// connected; otherwise a message that begins with "refused" (the transport did not open),
// "no answer" (it opened, the processor stayed silent) or "wrong device ID" (a processor
// answered as another ID), and the link is closed.
std::string ConnectCtl(ProcessorLink& link, CtlReported& reported);
