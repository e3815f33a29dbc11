#pragma once

#include <cstdint>

#include "transport.h"

// A non-blocking IPv4 TCP connection to the processor. TCP traffic is not traced.
class CTcpSocket : public Transport {
public:
    CTcpSocket() = default;
    CTcpSocket(const CTcpSocket&) = delete;
    CTcpSocket& operator=(const CTcpSocket&) = delete;
    ~CTcpSocket() override;

    int Write(const uint8_t* bytes, int count) override;
    int ReadQueued(uint8_t* buffer, int maxBytes) override;
    bool DiscardQueued() override;
    void Close() override;
    bool HungUp() const override;

    // The socket while connected, -1 otherwise.
    int handle = -1;
};

// Connects `socket` to `ipAddress`:`port`, waiting at most 5 s and 5 ms; 1 = connected,
// 0 = failed (the socket is closed again).
int OpenTcp(CTcpSocket& socket, uint32_t ipAddress, int port);
