/*
 * Keeps the processor's address both as the stored text and as the number the connect needs.
 * Loading derives the number from the text, saving writes the text back, and opening uses only the
 * number and the port.
 */
#include "tcp_settings.h"

#include "tcp_socket.h"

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
        // A fourth digit is left unread, so "1234.0.0.1" then fails where a dot is expected.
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
    // Anything after the fourth field, even a space, makes the text unparsable.
    return at == text.size() ? address : kUnparsable;
}

void LoadTcpSettings(const SettingsFile& file, TcpSettings& settings) {
    settings.ipText = file.Text("IP", 20);
    settings.ipAddress = ParseIpAddress(settings.ipText);
    settings.tcpPort = file.Number("Port");
}

void SaveTcpSettings(const TcpSettings& settings, SettingsEntries& entries) {
    entries.emplace_back("IP", settings.ipText);
    entries.emplace_back("Port", std::to_string(settings.tcpPort));
}

std::unique_ptr<Transport> OpenTcpTransport(const TcpSettings& settings) {
    auto socket = std::make_unique<CTcpSocket>();
    if (!OpenTcp(*socket, settings.ipAddress, settings.tcpPort)) {
        return nullptr;
    }
    return socket;
}
