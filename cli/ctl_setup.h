#pragma once

#include <ostream>
#include <string>

#include "ctl_request.h"

// backup, diff and restore: setup files from the command line and the control port.

bool IsSetupCommand(const std::string& name);

// The words of a setup command: FILE on the command line; on the control port no FILE, and
// the document inline for diff and restore (a client never makes the server open a file).
// "" when they are sound.
std::string CheckSetupRequest(const CtlRequest& request, bool serving);

// The command line: reads and checks the file of diff and restore into `request.document`
// before anything is opened or sent. False with the message on `err`.
bool LoadSetupFile(CtlRequest& request, std::ostream& err);

// Runs a setup command on a connected link.
CtlOutcome RunSetupRequest(ProcessorLink& link, CtlReported& reported, const CtlRequest& request,
                           const CtlPacing& pacing);
