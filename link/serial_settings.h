#pragma once

#include <memory>
#include <string>

#include "settings_file.h"
#include "transport.h"

// How the link reaches the processor over RS-232. The line, 9600 8N1, is fixed by the
// processor's protocol and stated once in serial_port.cpp; the settings file holds the port.
struct SerialSettings {
    std::string comName;  // "ComName": "COM3", a name under /dev or a full device path
    // Not saved: errno of the last failed open, 0 after a good one (read through
    // SerialConnectFailure).
    int openError = 0;
};

// "ComName", as stored.
void LoadSerialSettings(const SettingsFile& file, SerialSettings& settings);
void SaveSerialSettings(const SerialSettings& settings, SettingsEntries& entries);
// The port opened exclusively and set to the processor's line; nullptr when either fails, with
// `openError` saying why.
std::unique_ptr<Transport> OpenSerialTransport(SerialSettings& settings);
