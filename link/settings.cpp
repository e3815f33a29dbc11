#include <cerrno>
#include <climits>
#include <cstdlib>

#include "processor_link.h"
#include "profile.h"

ProcessorLink* theLink = nullptr;

namespace {

const char* const kSection = "CONNECT";

// Numbers are read as signed integers; text that is no number counts as 0.
int ParseInt(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) {
        return 0;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

std::string Read(const ProcessorLink& link, const char* key) {
    return ReadProfileString(link.settingsPath, kSection, key);
}

void Write(const ProcessorLink& link, const char* key, const std::string& value) {
    // An unwritable settings file is ignored; the record keeps the new values.
    WriteProfileString(link.settingsPath, kSection, key, value);
}

}  // namespace

uint32_t ParseIpAddress(const std::string& text) {
    // Four decimal fields of one to three digits each. Leading zeros are decimal padding, as
    // the Communication page's address control writes them ("127.000.000.001").
    constexpr uint32_t kUnparsable = 0xFFFFFFFFu;
    uint32_t address = 0;
    size_t at = 0;
    for (int field = 0; field < 4; ++field) {
        if (field > 0) {
            if (at >= text.size() || text[at] != '.') {
                return kUnparsable;
            }
            ++at;
        }
        int value = 0;
        int digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 3) {
            value = value * 10 + (text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || value > 255) {
            return kUnparsable;
        }
        address = address << 8 | static_cast<uint32_t>(value);
    }
    return at == text.size() ? address : kUnparsable;
}

ProcessorLink* CreateProcessorLink(const std::string& settingsPath) {
    auto* link = new ProcessorLink;
    link->settingsPath = settingsPath;
    LoadSettings(*link);
    link->connected = 0;
    return link;
}

void LoadSettings(ProcessorLink& link) {
    link.transportKind = ParseInt(Read(link, "SerialTcp").substr(0, 20)) == 1
                             ? TransportKind::kSerial
                             : TransportKind::kTcp;
    link.comName = Read(link, "ComName");
    link.ipText = Read(link, "IP").substr(0, 20);
    link.ipAddress = ParseIpAddress(link.ipText);
    link.tcpPort = ParseInt(Read(link, "Port"));
    link.autoConnect = ParseInt(Read(link, "ConnectFlag"));
    link.deviceId = ParseInt(Read(link, "DeviceID"));
    link.language = ParseInt(Read(link, "LauFlag"));
}

void SaveSettings(const ProcessorLink& link) {
    std::vector<std::pair<std::string, std::string>> entries = {
        {"SerialTcp", std::to_string(static_cast<int>(link.transportKind))},
        {"ConnectFlag", std::to_string(link.autoConnect)},
        {"DeviceID", std::to_string(link.deviceId)},
    };
    if (link.transportKind == TransportKind::kSerial) {
        entries.emplace_back("ComName", link.comName);
    } else {
        entries.emplace_back("IP", link.ipText);
        entries.emplace_back("Port", std::to_string(link.tcpPort));
    }
    // An unwritable settings file is ignored; the record keeps the new values.
    WriteProfileStrings(link.settingsPath, kSection, entries);
}

void SaveLanguage(const ProcessorLink& link) {
    Write(link, "LauFlag", std::to_string(link.language));
}
