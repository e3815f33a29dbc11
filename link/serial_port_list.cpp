/*
 * Lists the serial ports by matching entries of the tty class directory with device nodes, then
 * adds a description from the device tree and a by-id link where one exists. PortListNames turns
 * that list into names to choose from, using NamesPort to recognise the loaded name under its
 * different spellings. AvailableSerialPorts runs the scan unless SetSerialPortSource has put
 * another source in its place. A directory that cannot be opened counts as empty.
 */
#include "serial_port_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "serial_port.h"

namespace fs = std::filesystem;

namespace {

SerialPortSource portSource;

// Gives the first line without trailing white space, or an empty string when the file cannot be
// read.
std::string ReadAttribute(const fs::path& file) {
    std::ifstream in(file);
    std::string value;
    std::getline(in, value);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) {
        value.pop_back();
    }
    return value;
}

std::string DriverName(const fs::path& device) {
    std::error_code error;
    fs::path driver = fs::read_symlink(device / "driver", error);
    return error ? std::string() : driver.filename().string();
}

// The nearest USB product name above the tty's device; otherwise its driver. Newer kernels put
// a serial-base "port" (under a "ctrl") between the tty and the driver that knows the UART.
std::string Describe(const fs::path& ttyDir) {
    std::error_code error;
    // The link is resolved first so that the walks below climb the real device tree, not the class
    // directory.
    fs::path device = fs::canonical(ttyDir / "device", error);
    if (error) {
        return {};
    }
    // The has_relative_path test ends the walk at the root, whose parent is itself, if no
    // "devices" folder is met on the way.
    for (fs::path dir = device; dir.has_relative_path(); dir = dir.parent_path()) {
        if (fs::exists(dir / "product")) {
            return ReadAttribute(dir / "product");
        }
        if (dir.filename() == "devices") {
            break;
        }
    }
    // A second walk, so a product name further up still wins over a driver close to the tty.
    for (fs::path dir = device; dir.has_relative_path(); dir = dir.parent_path()) {
        std::string driver = DriverName(dir);
        if (!driver.empty() && driver != "port" && driver != "ctrl") {
            return driver;
        }
        if (dir.filename() == "devices") {
            break;
        }
    }
    return {};
}

bool IsSerialPort(const fs::path& ttyDir) {
    std::error_code error;
    if (!fs::exists(ttyDir / "device", error)) {
        return false;  // consoles, virtual terminals, ptmx
    }
    fs::path type = ttyDir / "type";
    // A port without a type file is kept; only a type that reads exactly "0" rules it out.
    return !fs::exists(type, error) || ReadAttribute(type) != "0";
}

// "ttyS10" sorts after "ttyS2".
bool NaturalLess(const std::string& a, const std::string& b) {
    // Splits off the trailing digits and compares their count before the digits: "ttyS10" gives
    // ("ttyS", 2, "10") and "ttyS2" gives ("ttyS", 1, "2"), so ttyS2 comes first. No number is
    // converted, so long digit runs cannot overflow.
    auto split = [](const std::string& name) {
        size_t digits = name.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) {
            --digits;
        }
        std::string number = name.substr(digits);
        return std::make_tuple(name.substr(0, digits), number.size(), number);
    };
    return split(a) < split(b);
}

// Device path -> its /dev/serial/by-id link; the first link in name order when there are more.
std::map<std::string, std::string> StableNames(const std::string& devDir) {
    std::vector<fs::path> links;
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(devDir) / "serial" / "by-id", error)) {
        links.push_back(entry.path());
    }
    // Directory order is unspecified, and emplace keeps the first link stored for a device, so
    // this sort decides which link wins.
    std::sort(links.begin(), links.end());
    std::map<std::string, std::string> names;
    for (const fs::path& link : links) {
        // A dangling link fails to resolve and is skipped.
        const fs::path device = fs::canonical(link, error);
        if (!error) {
            names.emplace(device.string(), link.string());
        }
    }
    return names;
}

bool SameFile(const std::string& a, const std::string& b) {
    // Equal names match even when the device is unplugged; fs::equivalent needs existing files.
    if (a == b) {
        return true;
    }
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

}  // namespace

std::vector<SerialPortEntry> FindSerialPorts(const std::string& ttyClassDir,
                                             const std::string& devDir) {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(ttyClassDir, error)) {
        std::string name = entry.path().filename().string();
        if (IsSerialPort(entry.path()) && fs::exists(fs::path(devDir) / name, error)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    const std::map<std::string, std::string> stableNames = StableNames(devDir);
    std::vector<SerialPortEntry> ports;
    for (const std::string& name : names) {
        SerialPortEntry port{(fs::path(devDir) / name).string(),
                             Describe(fs::path(ttyClassDir) / name)};
        // The keys of stableNames are resolved paths, so the port's path must be resolved too
        // before the lookup.
        const fs::path device = fs::canonical(port.path, error);
        if (!error) {
            const auto stable = stableNames.find(device.string());
            if (stable != stableNames.end()) {
                port.stableName = stable->second;
            }
        }
        ports.push_back(std::move(port));
    }
    return ports;
}

bool NamesPort(const std::string& name, const SerialPortEntry& port) {
    // SerialDevicePath would turn an empty name into "/dev/", so it is refused here.
    if (name.empty()) {
        return false;
    }
    const std::string device = SerialDevicePath(name);
    // Both names are tried, so "COM1" matches /dev/ttyS0, and a by-id link matches the port it
    // leads to.
    return SameFile(device, port.path) ||
           (!port.stableName.empty() && SameFile(device, port.stableName));
}

std::vector<std::string> PortListNames(const std::vector<SerialPortEntry>& ports,
                                       const std::string& loaded) {
    std::vector<std::string> names;
    bool loadedNamed = false;
    for (const SerialPortEntry& port : ports) {
        // The loaded name takes the place of the first port it names, spelled as it was loaded, so
        // that port is not listed twice. Other ports show their stable name, or their path when
        // they have none.
        if (!loadedNamed && NamesPort(loaded, port)) {
            names.push_back(loaded);
            loadedNamed = true;
        } else {
            names.push_back(port.stableName.empty() ? port.path : port.stableName);
        }
    }
    // A loaded port that was not found goes at the end, so the current choice stays in the list
    // while its device is absent.
    if (!loaded.empty() && !loadedNamed) {
        names.push_back(loaded);
    }
    return names;
}

// Setting an empty source brings the scan back.
void SetSerialPortSource(SerialPortSource source) {
    portSource = std::move(source);
}

std::vector<SerialPortEntry> AvailableSerialPorts() {
    return portSource ? portSource() : FindSerialPorts();
}
