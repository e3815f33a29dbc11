// The settings file: whatever it holds, loading, saving and loading again gives the same
// record, saving again changes nothing, and every line but those of the written keys
// survives in its order. Both transports are saved, so both sets of keys are written.

#include <strings.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "processor_link.h"

namespace {

// KeptLines drops lines with these keys from both the input and the saved file. A key that saving
// writes but this list lacks would count as an added line and fail the comparison.
const char* const kWrittenKeys[] = {"SerialTcp", "ConnectFlag", "DeviceID",
                                    "ComName",   "IP",          "Port"};

std::string Folder() {
    // Memory-backed where there is such a folder: every save syncs the file.
    char pattern[] = "/dev/shm/vuz-settings-fuzz-XXXXXX";
    char fallback[] = "/tmp/vuz-settings-fuzz-XXXXXX";
    // mkdtemp fills in the X's inside the array it is given and returns that array, so both
    // patterns are writable locals and the name is copied into the returned string.
    const char* made = mkdtemp(pattern);
    return made ? made : mkdtemp(fallback);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // The bytes are copied unchanged, so comparing two reads compares the files exactly. An empty
    // file only sets the fail bit of `text`, and the result is an empty string.
    text << in.rdbuf();
    return text.str();
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool WrittenKeyLine(const std::string& line) {
    const std::string text = Trimmed(line);
    // Only the first '=' splits the line, so "IP=a=b" has the key "IP". The section is not looked
    // at: such a line is dropped wherever it stands.
    const size_t equals = text.find('=');
    if (equals == std::string::npos || text[0] == ';' || text[0] == '#')
        return false;
    const std::string key = Trimmed(text.substr(0, equals));
    for (const char* written : kWrittenKeys)
        if (strcasecmp(key.c_str(), written) == 0)
            return true;
    return false;
}

bool ConnectHeader(const std::string& line) {
    const std::string text = Trimmed(line);
    const size_t close = text.find(']');
    // The tests run in this order so that `close` is at least 1 when `close - 1` is computed. Text
    // after the bracket is ignored, so "[ connect ] x" counts as the header.
    return !text.empty() && text[0] == '[' && close != std::string::npos &&
           strcasecmp(Trimmed(text.substr(1, close - 1)).c_str(), "CONNECT") == 0;
}

// The file's lines as an independent reader sees them, without those a save may rewrite.
std::vector<std::string> KeptLines(std::string text) {
    // A byte order mark left in place would hide a header or key on the first line.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!WrittenKeyLine(line))
            lines.push_back(line);
    }
    return lines;
}

bool SameRecord(const ProcessorLink& a, const ProcessorLink& b) {
    return a.transportKind == b.transportKind && a.serial.comName == b.serial.comName &&
           a.tcp.ipText == b.tcp.ipText && a.tcp.ipAddress == b.tcp.ipAddress &&
           a.tcp.tcpPort == b.tcp.tcpPort && a.autoConnect == b.autoConnect &&
           a.deviceId == b.deviceId && a.language == b.language;
}

void Check(bool holds) {
    if (!holds)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = Folder() + "/Rudoriza.ini";
    const std::string original(reinterpret_cast<const char*>(data), size);
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before CreateProcessorLink reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
    const std::vector<std::string> kept = KeptLines(original);
    bool hadSection = false;
    for (const std::string& line : kept) hadSection = hadSection || ConnectHeader(line);

    std::unique_ptr<ProcessorLink> loaded(CreateProcessorLink(path));
    for (int transport = 0; transport < 2; ++transport) {
        // Flipping twice saves both kinds whichever was loaded: serial gives TCP, then serial
        // again.
        loaded->transportKind = loaded->transportKind == TransportKind::kSerial
                                    ? TransportKind::kTcp
                                    : TransportKind::kSerial;
        SaveSettings(*loaded);
        const std::string saved = ReadFile(path);
        std::unique_ptr<ProcessorLink> again(CreateProcessorLink(path));
        Check(SameRecord(*loaded, *again));
        SaveSettings(*again);
        Check(ReadFile(path) == saved);

        std::vector<std::string> lines = KeptLines(saved);
        // A save may add the header at the end when the input had none. Only that last line is
        // forgiven; any other added line fails the check below.
        if (!hadSection && !lines.empty() && ConnectHeader(lines.back()))
            lines.pop_back();
        Check(lines == kept);
    }
    return 0;
}
