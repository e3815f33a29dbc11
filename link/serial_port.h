#pragma once

#include <termios.h>
#include <string>

// A serial port opened exclusively and configured 9600 8N1 raw.
class CSerialPort {
public:
    CSerialPort() = default;
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;
    virtual ~CSerialPort();

    int handle = -1;
    termios settings{};
    int isOpen = 0;
    // errno of the last failed open, so the pages can tell why a port could not be used.
    int lastError = 0;
};

// "COMn" -> /dev/ttyS(n-1), "/..." as it stands, anything else -> /dev/NAME.
std::string SerialDevicePath(const std::string& comName);

// Opens exclusively (O_NOCTTY, TIOCEXCL, a non-blocking flock). A path that is not a terminal
// fails like a missing port (lastError ENOENT); a port held by someone else gives EBUSY.
int OpenSerialPort(CSerialPort& port, const std::string& path);
int ConfigureSerialPort(CSerialPort& port);
int SerialWrite(CSerialPort& port, const unsigned char frame[13]);
// Reads what is queued, never more than `maxBytes` (at most 13).
int SerialRead(CSerialPort& port, unsigned char* buffer, int maxBytes = 13);
// Bytes waiting in the input queue (0 when closed).
int SerialQueued(CSerialPort& port);
// Drops whatever is queued for input.
void SerialDiscardInput(CSerialPort& port);
void CloseSerialPort(CSerialPort& port);
