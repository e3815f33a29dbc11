#pragma once

#include <string>
#include <vector>

// How one argument of a command is read and checked.
struct CtlArgSpec {
    const char* name;
    int low = 0;
    int high = 0;
    // "off|on": the i-th word stands for i; numbers are then not accepted.
    const char* words = nullptr;
    bool input = false;
    int excluded = -1;
};

// The values of `words` by `specs`, or false with a message naming the argument and its
// range in `error`.
bool ParseCtlArgs(const std::vector<std::string>& words, const std::vector<CtlArgSpec>& specs,
                  std::vector<int>& values, std::string& error);

// Decimal, or hexadecimal with 0x; no sign.
bool ParseCtlNumber(const std::string& text, long& value);

// "N 0..100", "INPUT", "on|off": how an argument is shown in the usage.
std::string CtlArgUsage(const CtlArgSpec& rule);
