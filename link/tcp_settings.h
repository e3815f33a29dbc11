#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "settings_file.h"
#include "transport.h"

// How the link reaches the processor over TCP.
struct TcpSettings {
    std::string ipText;      // "IP": the processor's IPv4 address as dotted text, as stored
    uint32_t ipAddress = 0;  // the same as a number, first octet highest; all ones if unparsable
    int tcpPort = 0;         // "Port": the processor's TCP port; outside 0..65535 never tried
};

// Dotted IPv4 text as a number, first octet most significant; all ones when unparsable.
uint32_t ParseIpAddress(const std::string& text);

// "IP" (its first 20 characters) and "Port".
void LoadTcpSettings(const SettingsFile& file, TcpSettings& settings);
void SaveTcpSettings(const TcpSettings& settings, SettingsEntries& entries);
// The connected socket; nullptr when the connect fails, or at once, without any network
// activity, for a port outside 0..65535.
std::unique_ptr<Transport> OpenTcpTransport(const TcpSettings& settings);
