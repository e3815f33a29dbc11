#pragma once

#include <cstdint>
#include <cstdio>

// The trace of serial traffic goes to standard output unless redirected (the CLI uses stderr).
void SetTraceStream(FILE* stream);
FILE* TraceStream();
void TraceBytes(const char* arrow, const uint8_t* bytes, int count);
// "<text>" followed by "GetLastError: <system text>\n" for `error`.
void TraceError(const char* text, int error);
