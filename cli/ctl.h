#pragma once

#include <ostream>

// vuz460ctl: drives the processor link from the command line. Returns the exit status:
// 0 done, 1 bad usage or a value out of range, 2 the link failed, 3 busy (probe).
int RunCtl(int argc, char** argv, std::ostream& out, std::ostream& err);

constexpr int kCtlDone = 0;
constexpr int kCtlUsage = 1;
constexpr int kCtlLinkFailed = 2;
constexpr int kCtlBusy = 3;
