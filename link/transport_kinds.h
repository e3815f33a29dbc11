#pragma once

#include <memory>

#include "settings_file.h"
#include "transport.h"

struct ProcessorLink;
enum class TransportKind;

// The one place that chooses by transport kind: each function below has one case per kind,
// and the compiler names every switch that a new kind is missing from.

// The kind that a "SerialTcp" value names; a value that names none is TCP.
TransportKind TransportKindOfSetting(int value);
// Every kind's keys, whichever kind is chosen: the Communication page shows them all.
void LoadTransportSettings(const SettingsFile& file, ProcessorLink& link);
// The chosen kind's keys alone; the others keep what the file holds.
void SaveChosenTransportSettings(const ProcessorLink& link, SettingsEntries& entries);
// The chosen kind's transport, opened from its settings; nullptr when it does not open.
std::unique_ptr<Transport> OpenChosenTransport(ProcessorLink& link);
