#pragma once

#include <functional>
#include <string>
#include <vector>

// A serial port found on this machine: its device path and what the system calls it.
struct SerialPortEntry {
    std::string path;         // e.g. "/dev/ttyUSB0"
    std::string description;  // USB product name, else the driver name; may be empty
};

// The serial ports that exist, from the kernel's tty class, in natural name order
// (ttyS2 before ttyS10). Serial-core ports whose UART type is unknown are left out: the kernel
// lists ttyS0..ttyS31 whether or not there is hardware behind them.
std::vector<SerialPortEntry> FindSerialPorts(const std::string& ttyClassDir = "/sys/class/tty",
                                             const std::string& devDir = "/dev");

// The ports the Communication page offers: FindSerialPorts(), unless a test has put its own
// source in place (pseudo-terminals are no tty-class devices). nullptr restores the machine's.
using SerialPortSource = std::function<std::vector<SerialPortEntry>()>;
void SetSerialPortSource(SerialPortSource source);
std::vector<SerialPortEntry> AvailableSerialPorts();
