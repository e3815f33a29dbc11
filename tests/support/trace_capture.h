#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Sends the link's trace to a temporary file for the lifetime of the guard.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::string Text() const;
    std::vector<std::string> Lines() const;
    // Lines carrying `arrow` ("->" or "<-") after their timestamp.
    int Count(const std::string& arrow) const;

private:
    FILE* file_;
};
