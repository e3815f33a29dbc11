#pragma once

#include <string>

// The text of vuz460ctl --help.
std::string CtlUsage();
