#include "ctl.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <cstdio>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue.h"
#include "clock.h"
#include "commands.h"
#include "connect.h"
#include "ctl_commands.h"
#include "ctl_status.h"
#include "processor_link.h"
#include "readback.h"
#include "serial_port.h"
#include "trace.h"

namespace {

const char* const kSettingsPath = "./Rudoriza.ini";

struct CtlOptions {
    std::string serial;
    std::string tcpHost;
    uint32_t tcpAddress = 0;
    int tcpPort = -1;
    int deviceId = -1;
    bool json = false;
    bool noWait = false;
    bool help = false;
    bool version = false;
    std::string command;
    std::vector<std::string> args;
};

std::string Usage() {
    std::ostringstream s;
    s << "usage: vuz460ctl [--serial PORT | --tcp HOST:PORT] [--id N] [--json] [--no-wait]\n"
         "                 COMMAND [ARGS...]\n"
         "(the options may also follow the command)\n"
         "\n"
         "Connects as the control program does (transport, then the full read-back), runs one\n"
         "command and closes. Without --serial, --tcp or --id the transport and the device ID\n"
         "come from ./Rudoriza.ini; the file is never written. The serial trace goes to\n"
         "standard error.\n"
         "\n"
         "  --serial PORT   serial port: COMn (/dev/ttyS(n-1)), a device path, or a name in /dev\n"
         "  --tcp HOST:PORT processor on the network, e.g. 192.168.0.100:4001\n"
         "  --id N          device ID 1..255\n"
         "  --json          status as one JSON object\n"
         "  --no-wait       skip the fixed wait after a command (never the 200 ms pause)\n"
         "  --help          this text\n"
         "  --version       the version of vuz460ctl\n"
         "\n"
         "Reading:\n"
         "  status                 the state read back\n"
         "  probe                  idle (exit 0) or busy (exit 3)\n"
         "  version                the version number\n"
         "  read SUBCODE INDEX     one read request; the reply in hexadecimal\n"
         "\n"
         "Commands:\n";
    for (const CtlCommand& command : CtlCatalogue()) {
        s << "  " << command.name;
        for (const CtlArgSpec& arg : command.args) s << ' ' << CtlArgUsage(arg);
        s << "\n";
    }
    s << "\n"
         "INPUT is SDI, HDMI, DVI, VGA, V2 or V1 in any case, or its code 0..5. Numbers are\n"
         "decimal or hexadecimal with 0x. Window values (W H HSTART VSTART) are device values\n"
         "0..65535 as the processor stores them. N is 0..100 (output brightness 0..32), TIME\n"
         "0..2, EFFECT 0..5, MEMORY, SLOT and OUTPUT 0..3, LAYER 0..1, RESOLUTION 0..12 except 4,\n"
         "APPMODE 0..5 (App.M1..App.M6), R G B 0..255, WIDTH 0..10.\n"
         "\n"
         "Exit status: 0 done, 1 bad usage or a value out of range, 2 the link failed, 3 busy.\n";
    return s.str();
}

bool ParseHostPort(const std::string& text, CtlOptions& o) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    long port = 0;
    std::string portText = text.substr(colon + 1);
    if (portText.empty() || portText.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    port = std::strtol(portText.c_str(), nullptr, 10);
    if (portText.size() > 5 || port < 1 || port > 65535)
        return false;
    o.tcpHost = text.substr(0, colon);
    // A dotted quad reads as the settings file reads it (zero padding is decimal); anything
    // else is a host name.
    o.tcpAddress = ParseIpAddress(o.tcpHost);
    if (o.tcpAddress == 0xFFFFFFFFu) {
        in_addr address{};
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(o.tcpHost.c_str(), nullptr, &hints, &found) != 0 || !found)
            return false;
        address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
        o.tcpAddress = ntohl(address.s_addr);
    }
    o.tcpPort = static_cast<int>(port);
    return true;
}

// False with a message for anything the command line gets wrong. Options may stand before
// or after the command: no command argument begins with "--".
bool ParseOptions(int argc, char** argv, CtlOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word.rfind("--", 0) != 0 && word != "-h") {
            (o.command.empty() ? o.command : o.args.emplace_back()) = word;
            continue;
        }
        std::string value;
        bool hasValue = false;
        if (size_t eq = word.find('='); eq != std::string::npos) {
            value = word.substr(eq + 1);
            word = word.substr(0, eq);
            hasValue = true;
        }
        auto takeValue = [&]() {
            if (!hasValue && i + 1 < argc) {
                value = argv[++i];
                hasValue = true;
            }
            return hasValue;
        };
        if (word == "--help" || word == "-h") {
            o.help = true;
        } else if (word == "--version") {
            o.version = true;
        } else if (word == "--json") {
            o.json = true;
        } else if (word == "--no-wait") {
            o.noWait = true;
        } else if (word == "--serial") {
            if (!takeValue() || value.empty()) {
                error = "--serial needs a PORT such as COM1 or /dev/ttyUSB0";
                return false;
            }
            o.serial = value;
        } else if (word == "--tcp") {
            if (!takeValue() || !ParseHostPort(value, o)) {
                error =
                    "--tcp must be HOST:PORT with an IPv4 address or a known host name and a "
                    "port 1..65535, got \"" +
                    value + "\"";
                return false;
            }
        } else if (word == "--id") {
            long id = 0;
            if (!takeValue() || !ParseCtlNumber(value, id) || id < 1 || id > 255) {
                error = "--id must be 1..255, got \"" + value + "\"";
                return false;
            }
            o.deviceId = static_cast<int>(id);
        } else {
            error = "unknown option " + word;
            return false;
        }
    }
    if (!o.serial.empty() && o.tcpPort >= 0) {
        error = "give either --serial or --tcp, not both";
        return false;
    }
    return true;
}

std::string Hex(const uint8_t* bytes, int count) {
    std::ostringstream s;
    for (int i = 0; i < count; ++i) {
        s << (i ? " " : "") << std::hex << std::setw(2) << std::setfill('0') << int(bytes[i]);
    }
    return s.str();
}

std::string Where(const ProcessorLink& link) {
    std::ostringstream s;
    if (link.useSerial) {
        s << "serial port " << SerialDevicePath(link.comName);
    } else {
        uint32_t a = link.ipAddress;
        s << "TCP " << (a >> 24) << "." << (a >> 16 & 255) << "." << (a >> 8 & 255) << "."
          << (a & 255) << ":" << link.tcpPort;
    }
    s << ", device ID " << link.deviceId;
    return s.str();
}

// Checks everything the command line carries; returns the checked values of a catalogue
// command in `values`.
int Validate(const CtlOptions& o, const CtlCommand*& command, std::vector<int>& values,
             std::string& error) {
    command = nullptr;
    if (o.command.empty()) {
        error = "no COMMAND given";
        return kCtlUsage;
    }
    std::vector<CtlArgSpec> specs;
    if (o.command == "status" || o.command == "probe" || o.command == "version") {
    } else if (o.command == "read") {
        specs = {{"SUBCODE", 0, 255}, {"INDEX", 0, 255}};
    } else if ((command = FindCtlCommand(o.command)) != nullptr) {
        specs = command->args;
    } else {
        error = "unknown command \"" + o.command + "\"";
        return kCtlUsage;
    }
    if (!ParseCtlArgs(o.args, specs, values, error)) {
        error = o.command + ": " + error;
        return kCtlUsage;
    }
    if (o.serial.empty() && o.tcpPort < 0 && access(kSettingsPath, F_OK) != 0) {
        error = "no transport: give --serial PORT or --tcp HOST:PORT, or run where " +
                std::string(kSettingsPath) + " names one";
        return kCtlUsage;
    }
    return kCtlDone;
}

int RunCommand(ProcessorLink& link, const CtlOptions& o, const CtlCommand* command,
               const std::vector<int>& values, std::ostream& out, std::ostream& err) {
    if (o.command == "status") {
        (o.json ? PrintStatusJson : PrintStatusText)(link, out);
        return kCtlDone;
    }
    if (o.command == "probe") {
        bool idle = ReadyProbe(link) == 1;
        out << (idle ? "idle" : "busy") << "\n";
        return idle ? kCtlDone : kCtlBusy;
    }
    if (o.command == "version") {
        int version = VersionRead(link);
        if (version == 0) {
            err << "vuz460ctl: no version reply\n";
            return kCtlLinkFailed;
        }
        out << version << "\n";
        return kCtlDone;
    }
    if (o.command == "read") {
        uint8_t reply[13] = {};
        if (!ReadRequest(link, static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]),
                         reply)) {
            err << "vuz460ctl: no reply to read " << values[0] << " " << values[1] << "\n";
            return kCtlLinkFailed;
        }
        out << Hex(reply, 13) << "\n";
        if (reply[0] != 0x90 || reply[3] != values[0]) {
            err << "vuz460ctl: the reply does not answer sub-code " << values[0] << "\n";
            return kCtlLinkFailed;
        }
        return kCtlDone;
    }
    if (SendCatalogued(link, command->code, values) == 0) {
        err << "vuz460ctl: " << o.command << ": the frame could not be sent\n";
        return kCtlLinkFailed;
    }
    // The protocol is paced by time: the processor gets its fixed time before a script
    // sends the next command.
    int waitMs = CommandWaitMs(command->code, values, link.appMode, link.transitionTime);
    if (!o.noWait && waitMs > 0)
        SleepMs(waitMs);
    return kCtlDone;
}

}  // namespace

int RunCtl(int argc, char** argv, std::ostream& out, std::ostream& err) {
    SetTraceStream(stderr);
    CtlOptions o;
    std::string error;
    if (!ParseOptions(argc, argv, o, error)) {
        err << "vuz460ctl: " << error << "\n(vuz460ctl --help lists the commands)\n";
        return kCtlUsage;
    }
    if (o.help) {
        out << Usage();
        return kCtlDone;
    }
    if (o.version) {
        out << "vuz460ctl " << VUZ460_VERSION << "\n";
        return kCtlDone;
    }
    const CtlCommand* command = nullptr;
    std::vector<int> values;
    if (Validate(o, command, values, error) != kCtlDone) {
        err << "vuz460ctl: " << error << "\n(vuz460ctl --help lists the commands)\n";
        return kCtlUsage;
    }

    ProcessorLink link;
    link.settingsPath = kSettingsPath;
    LoadSettings(link);
    if (!o.serial.empty()) {
        link.useSerial = 1;
        link.comName = o.serial;
    } else if (o.tcpPort >= 0) {
        link.useSerial = 0;
        link.ipText = o.tcpHost;
        link.ipAddress = o.tcpAddress;
        link.tcpPort = o.tcpPort;
    }
    if (o.deviceId > 0) {
        link.deviceId = o.deviceId;
    }
    if (link.deviceId < 1 || link.deviceId > 255) {
        err << "vuz460ctl: no device ID: " << kSettingsPath << " gives DeviceID=" << link.deviceId
            << "; pass --id N (1..255)\n";
        return kCtlUsage;
    }
    if (!Connect(link)) {
        err << "vuz460ctl: cannot connect (" << Where(link) << ")\n";
        return kCtlLinkFailed;
    }
    int status = RunCommand(link, o, command, values, out, err);
    link.connected = 0;
    CloseTransport(link);
    return status;
}
