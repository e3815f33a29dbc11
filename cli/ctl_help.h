#pragma once

#include <string>

// The text of vuz460ctl --help.
std::string CtlUsage();
// The line that follows a usage error: the synopsis and where to read more.
std::string CtlUsageLine();
