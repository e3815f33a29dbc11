/*
 * Collects the trace in an unnamed temporary file that stays open for writing while Text reads it
 * back from the start; Lines and Count each work on a fresh copy of that text.
 */
#include "trace_capture.h"

#include <sstream>

#include "trace.h"

TraceCapture::TraceCapture() : file_(tmpfile()) {
    SetTraceStream(file_);
}

TraceCapture::~TraceCapture() {
    // Detached before the file is closed, so no later trace line goes to a closed stream.
    SetTraceStream(nullptr);
    if (file_ != nullptr) {
        fclose(file_);
    }
}

std::string TraceCapture::Text() const {
    std::string text;
    if (file_ == nullptr) {
        return text;
    }
    fflush(file_);
    const long end = ftell(file_);
    rewind(file_);
    text.resize(end > 0 ? static_cast<size_t>(end) : 0);
    text.resize(fread(text.data(), 1, text.size(), file_));
    // Back to the end, so the next trace line appends and ftell again gives the full length.
    fseek(file_, 0, SEEK_END);
    return text;
}

std::vector<std::string> TraceCapture::Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(Text());
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

int TraceCapture::Count(const std::string& arrow) const {
    int count = 0;
    for (const std::string& line : Lines()) {
        // "HH:MM:SS-mmm -> ..."
        if (line.size() > 15 && line.compare(13, arrow.size(), arrow) == 0) {
            ++count;
        }
    }
    return count;
}
