/*
 * Fills the link record from the settings file and writes it back, the general keys here and the
 * transport's keys through the transport functions.
 */
#include "processor_link.h"
#include "settings_file.h"
#include "transport_kinds.h"

// CreateProcessorLink does not set this; CAdvanced dereferences it unchecked, so it must be
// assigned before that page is built.
ProcessorLink* theLink = nullptr;

ProcessorLink* CreateProcessorLink(const std::string& settingsPath) {
    auto* link = new ProcessorLink;
    link->settingsPath = settingsPath;
    LoadSettings(*link);
    link->connected = 0;
    return link;
}

void LoadSettings(ProcessorLink& link) {
    const SettingsFile file(link.settingsPath);
    link.transportKind = TransportKindOfSetting(file.Number("SerialTcp", 20));
    LoadTransportSettings(file, link);
    link.autoConnect = file.Number("ConnectFlag");
    link.deviceId = file.Number("DeviceID");
    link.language = file.Number("LauFlag");
}

void SaveSettings(const ProcessorLink& link) {
    SettingsEntries entries = {
        {"SerialTcp", std::to_string(static_cast<int>(link.transportKind))},
        {"ConnectFlag", std::to_string(link.autoConnect)},
        {"DeviceID", std::to_string(link.deviceId)},
    };
    // Appends to the same list, so that one write carries everything. "LauFlag" is not in it:
    // SaveLanguage writes that key alone.
    SaveChosenTransportSettings(link, entries);
    SettingsFile(link.settingsPath).Write(entries);
}

void SaveLanguage(const ProcessorLink& link) {
    SettingsFile(link.settingsPath).Write("LauFlag", std::to_string(link.language));
}
