#pragma once

#include <string>

#include "simulator.h"

// What the vuz460-sim command line asks for.
struct SimArgs {
    SimOptions options;
    std::string host = "127.0.0.1";
    int port = 0;
    bool tcp = true;
    bool pty = false;
    bool help = false;
    bool version = false;
};

extern const char* const kSimUsage;
// What follows a usage error: the synopsis and where the options are.
extern const char* const kSimUsageLine;

// False with a message in `error` for an unknown option or a value out of range.
bool ParseSimArgs(int argc, const char* const* argv, SimArgs& args, std::string& error);
