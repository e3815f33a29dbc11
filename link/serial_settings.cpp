/*
 * Moves the serial port's name between the settings file and the record, and opens the port it
 * names.
 */
#include "serial_settings.h"

#include "serial_port.h"

void LoadSerialSettings(const SettingsFile& file, SerialSettings& settings) {
    settings.comName = file.Text("ComName");
}

void SaveSerialSettings(const SerialSettings& settings, SettingsEntries& entries) {
    entries.emplace_back("ComName", settings.comName);
}

std::unique_ptr<Transport> OpenSerialTransport(SerialSettings& settings) {
    auto port = std::make_unique<CSerialPort>();
    const int opened =
        OpenSerialPort(*port, SerialDevicePath(settings.comName)) && ConfigureSerialPort(*port);
    // Taken on success as well, and before a failed port is destroyed on return together with its
    // error.
    settings.openError = port->lastError;
    if (!opened) {
        return nullptr;
    }
    return port;
}
