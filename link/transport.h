#pragma once

#include <cstdint>

struct ProcessorLink;

int OpenTcp(int& socketHandle, uint32_t ipAddress, int port);
// Connect: transport from the settings, then the full read-back; sets `connected`.
int Connect(ProcessorLink& link);
int CloseTransport(ProcessorLink& link);
