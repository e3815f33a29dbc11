/*
 * Maps the stored number to a transport kind and passes loading, saving and opening on to the
 * serial or TCP functions. Loading fills both kinds' settings, while saving and opening follow
 * link.transportKind.
 */
#include "transport_kinds.h"

#include "processor_link.h"

TransportKind TransportKindOfSetting(int value) {
    // The cast accepts numbers that name no kind, so the switch has to check the result.
    const auto kind = static_cast<TransportKind>(value);
    switch (kind) {
        case TransportKind::kSerial:
        case TransportKind::kTcp:
            return kind;
    }
    return TransportKind::kTcp;
}

void LoadTransportSettings(const SettingsFile& file, ProcessorLink& link) {
    LoadSerialSettings(file, link.serial);
    LoadTcpSettings(file, link.tcp);
}

void SaveChosenTransportSettings(const ProcessorLink& link, SettingsEntries& entries) {
    switch (link.transportKind) {
        case TransportKind::kSerial:
            SaveSerialSettings(link.serial, entries);
            return;
        case TransportKind::kTcp:
            SaveTcpSettings(link.tcp, entries);
            return;
    }
}

std::unique_ptr<Transport> OpenChosenTransport(ProcessorLink& link) {
    switch (link.transportKind) {
        case TransportKind::kSerial:
            // This case needs a writable link: opening stores openError in link.serial.
            return OpenSerialTransport(link.serial);
        case TransportKind::kTcp:
            return OpenTcpTransport(link.tcp);
    }
    return nullptr;
}
