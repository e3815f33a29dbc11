#pragma once

#include <termios.h>
#include <string>

#include "transport.h"

// A serial port opened exclusively and configured 9600 8N1 raw. Every write and every read
// that returns bytes is traced.
class CSerialPort : public Transport {
public:
    CSerialPort() = default;
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;
    ~CSerialPort() override;

    // 13 frame bytes at most; "WriteFile Error" and 0 when the write fails.
    int Write(const uint8_t* bytes, int count) override;
    // What is queued, never more than `maxBytes` (at most 13).
    int ReadQueued(uint8_t* buffer, int maxBytes) override;
    bool DiscardQueued() override;
    void Close() override;
    bool HungUp() const override;
    // Bytes waiting in the input queue (0 when closed).
    int Queued() const;

    int handle = -1;
    termios settings{};
    int isOpen = 0;
    // errno of the last failed open or configure, 0 after a successful open.
    int lastError = 0;
};

// "COMn" -> /dev/ttyS(n-1), "/..." as it stands, anything else -> /dev/NAME.
std::string SerialDevicePath(const std::string& comName);

// Opens exclusively (O_NOCTTY, TIOCEXCL, a non-blocking flock). A path that is not a terminal
// fails like a missing port (lastError ENOENT); a port held by someone else gives EBUSY.
int OpenSerialPort(CSerialPort& port, const std::string& path);
int ConfigureSerialPort(CSerialPort& port);
