#pragma once

#include <cstdint>
#include <cstdio>

// The trace of serial traffic goes to standard output unless redirected (the CLI uses stderr).
void SetTraceStream(FILE* stream);
FILE* TraceStream();
// Turns the per-frame lines of TraceBytes off (--quiet) or on; the fixed messages stay.
void SetFrameTraceOff(bool off);
// "HH:MM:SS-mmm <arrow> xx xx ...\n" in local time.
void TraceBytes(const char* arrow, const uint8_t* bytes, int count);
// A fixed message of the link ("Connection timeout\n", ...) on the trace stream.
void TraceText(const char* text);
// "<text>" followed by "GetLastError: <system text>\n" for `error`.
void TraceError(const char* text, int error);
