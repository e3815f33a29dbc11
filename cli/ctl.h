#pragma once

#include <ostream>

#include "ctl_request.h"

// vuz460ctl: drives the processor link from the command line, or serves it to show-control
// clients. Returns the exit status (kCtlDone ... kCtlBusy). `countdown`: standard error is a
// terminal, so the catalogue waits count down on `err`.
int RunCtl(int argc, char** argv, std::ostream& out, std::ostream& err, bool countdown = false);
