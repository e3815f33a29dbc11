#pragma once

#include <functional>
#include <string>
#include <vector>

// A serial port found on this machine: its device path and what the system calls it.
struct SerialPortEntry {
    std::string path;         // e.g. "/dev/ttyUSB0"
    std::string description;  // USB product name, else the driver name; may be empty
    // Its link under /dev/serial/by-id (USB adapters), which names the same adapter whatever
    // order the kernel found the adapters in; empty when there is none.
    std::string stableName = {};
};

// The serial ports that exist, from the kernel's tty class, in natural name order
// (ttyS2 before ttyS10). Serial-core ports whose UART type is unknown are left out: the kernel
// lists ttyS0..ttyS31 whether or not there is hardware behind them.
std::vector<SerialPortEntry> FindSerialPorts(const std::string& ttyClassDir = "/sys/class/tty",
                                             const std::string& devDir = "/dev");

// Whether the port name `name` of a settings file ("COM3", "/dev/ttyUSB0", a by-id link)
// names `port`.
bool NamesPort(const std::string& name, const SerialPortEntry& port);

// The names the Communication page offers, each port once: by `loaded` (the name from the
// settings file) when that names it, else by its stable name, else by its device path; then
// `loaded` itself when it names none of them, so that it is kept.
std::vector<std::string> PortListNames(const std::vector<SerialPortEntry>& ports,
                                       const std::string& loaded);

// The ports the Communication page offers: FindSerialPorts(), unless a test has put its own
// source in place (pseudo-terminals are no tty-class devices). nullptr restores the machine's.
using SerialPortSource = std::function<std::vector<SerialPortEntry>()>;
void SetSerialPortSource(SerialPortSource source);
std::vector<SerialPortEntry> AvailableSerialPorts();
