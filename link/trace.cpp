/*
 * Formats trace messages and writes them to one stream, flushing after each so that they appear at
 * once. The stream and the switch for frame lines are atomics, so one thread can change them while
 * another traces.
 */
#include "trace.h"

#include <atomic>
#include <cstring>
#include <ctime>
#include <string>

namespace {

std::atomic<FILE*> traceStream{nullptr};
std::atomic<bool> frameTraceOff{false};

// strerror_r comes in a GNU and an XSI flavour; accept whichever the library declares.
[[maybe_unused]] const char* ErrorTextOf(int, const char* buffer) {
    return buffer;
}
// The return type of strerror_r picks the overload: an int means the text is in the buffer, a
// pointer is the text itself and need not point into the buffer.
[[maybe_unused]] const char* ErrorTextOf(const char* text, const char*) {
    return text;
}

}  // namespace

void SetTraceStream(FILE* stream) {
    traceStream.store(stream);
}

FILE* TraceStream() {
    FILE* stream = traceStream.load();
    // SetTraceStream(nullptr) therefore brings standard output back.
    return stream ? stream : stdout;
}

void SetFrameTraceOff(bool off) {
    frameTraceOff.store(off);
}

void TraceBytes(const char* arrow, const uint8_t* bytes, int count) {
    if (count <= 0 || frameTraceOff.load()) {
        return;
    }
    std::string hex;
    hex.reserve(3 * count);
    // Room for the longest piece, a space and two digits, with its terminating zero.
    char digits[4];
    for (int i = 0; i < count; ++i) {
        snprintf(digits, sizeof digits, i == 0 ? "%02x" : " %02x", bytes[i]);
        hex += digits;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    FILE* stream = TraceStream();
    fprintf(stream, "%02d:%02d:%02d-%03d %s %s\n", local.tm_hour, local.tm_min, local.tm_sec,
            static_cast<int>(now.tv_nsec / 1000000), arrow, hex.c_str());
    fflush(stream);
}

void TraceText(const char* text) {
    FILE* stream = TraceStream();
    fputs(text, stream);
    fflush(stream);
}

void TraceError(const char* text, int error) {
    char buffer[256] = "";
    const char* message = ErrorTextOf(strerror_r(error, buffer, sizeof buffer), buffer);
    FILE* stream = TraceStream();
    fputs(text, stream);
    fprintf(stream, "GetLastError: %s\n", message);
    fflush(stream);
}
