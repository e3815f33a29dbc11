/*
 * Carries one command line from its words to an exit status. The words are parsed and checked
 * first, then whatever needs no processor is answered, and only then is the link set up from the
 * settings file and the options. A single request runs between ConnectCtl and CloseTransport,
 * while serve hands the link over to ServeCtl. Results go to `out`; errors, hints and questions go
 * to `err`, so the output can be piped.
 */
#include "ctl.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "connect.h"
#include "ctl_connect.h"
#include "ctl_help.h"
#include "ctl_serve.h"
#include "ctl_settings_file.h"
#include "ctl_setup.h"
#include "processor_link.h"
#include "serial_port_list.h"
#include "trace.h"

namespace {

// Returns the status as well as printing, so that callers can leave with one return statement.
// CtlUsageLine brings its own line end.
int UsageError(std::ostream& err, const std::string& error) {
    err << "vuz460ctl: " << error << "\n" << CtlUsageLine();
    return kCtlUsage;
}

// The serial ports as the Communication page lists them: device path, then what the system
// calls it and the adapter's stable name where there are.
int PrintPorts(const CtlOptions& o, std::ostream& out) {
    const std::vector<SerialPortEntry> ports = AvailableSerialPorts();
    if (o.json) {
        // Starting from array() makes a machine without ports print [] instead of null.
        nlohmann::json list = nlohmann::json::array();
        for (const SerialPortEntry& port : ports) {
            list.push_back({{"path", port.path},
                            {"description", port.description},
                            {"stableName", port.stableName}});
        }
        out << list.dump() << "\n";
        return kCtlDone;
    }
    for (const SerialPortEntry& port : ports) {
        out << port.path;
        if (!port.description.empty()) {
            out << " (" << port.description << ")";
        }
        if (!port.stableName.empty()) {
            out << " " << port.stableName;
        }
        out << "\n";
    }
    return kCtlDone;
}

// With --json the object goes to `out` even for a failure, and the message still goes to `err`. A
// failed outcome must hold at least one line, because front() is taken without a check.
void Print(const CtlRequest& request, const CtlOutcome& outcome, std::ostream& out,
           std::ostream& err) {
    if (request.options.json) {
        out << outcome.json.dump() << "\n";
    }
    if (outcome.failed) {
        err << "vuz460ctl: " << outcome.lines.front() << "\n";
    } else if (!request.options.json) {
        for (const std::string& line : outcome.lines) out << line << "\n";
    }
}

}  // namespace

int RunCtl(int argc, char** argv, std::ostream& out, std::ostream& err, bool countdown) {
    // The trace goes to standard error so that it does not mix with the result. It starts switched
    // on, and --quiet takes effect further down, once the words are parsed.
    SetTraceStream(stderr);
    SetFrameTraceOff(false);
    CtlRequest request;
    CtlOptions& o = request.options;
    std::string error;
    if (!ParseCtlWords(std::vector<std::string>(argv + 1, argv + argc), false, o, error)) {
        return UsageError(err, error);
    }
    // Help and version come before CheckCtlRequest, so they work without a command.
    if (o.help) {
        out << CtlUsage();
        return kCtlDone;
    }
    if (o.version) {
        out << "vuz460ctl " << VUZ460_VERSION << "\n";
        return kCtlDone;
    }
    if (CheckCtlRequest(request, false, error) != kCtlDone) {
        return UsageError(err, error);
    }
    // Listing ports needs neither settings nor a link, so it returns before a missing transport
    // could be an error.
    if (o.command == "ports") {
        return PrintPorts(o, out);
    }
    // The setup file is loaded before anything is opened: one that cannot be used ends the run
    // without a frame sent.
    if (IsSetupCommand(o.command) && !LoadSetupFile(request, err)) {
        return kCtlUsage;
    }
    SetFrameTraceOff(o.quiet);
    CtlSettingsFile settings;
    if (!FindCtlSettingsFile(o.config, settings, error)) {
        return UsageError(err, error);
    }
    if (o.verbose) {
        err << "vuz460ctl: "
            << (settings.path.empty() ? "no settings file (looked for " + settings.searched + ")"
                                      : "settings from " + settings.path)
            << "\n";
    }
    // A negative tcpPort means that no TCP address was given. A settings file is enough here,
    // since it can supply the transport.
    if (o.serial.empty() && o.tcpPort < 0 && settings.path.empty()) {
        return UsageError(err,
                          "no transport: give --serial PORT or --tcp HOST:PORT, or a settings "
                          "file that names one (there is no " +
                              settings.searched + ")");
    }

    ProcessorLink link;
    // Settings are loaded first and options laid over them, so an option wins. Reversing the order
    // would let the file overwrite what was typed.
    if (!settings.path.empty()) {
        link.settingsPath = settings.path;
        LoadSettings(link);
    }
    if (!o.serial.empty()) {
        link.transportKind = TransportKind::kSerial;
        link.serial = {.comName = o.serial};
    } else if (o.tcpPort >= 0) {
        link.transportKind = TransportKind::kTcp;
        link.tcp = {.ipText = o.tcpHost, .ipAddress = o.tcpAddress, .tcpPort = o.tcpPort};
    }
    // An ID of 0 or less in the options leaves the one in the link alone. The range check that
    // follows covers the final value, whichever source it came from.
    if (o.deviceId > 0) {
        link.deviceId = o.deviceId;
    }
    if (link.deviceId < 1 || link.deviceId > 255) {
        err << "vuz460ctl: no device ID: ";
        if (!settings.path.empty()) {
            err << settings.path << " gives DeviceID=" << link.deviceId;
        } else {
            err << "there is no " << settings.searched;
        }
        err << "; pass --id N (1..255)\n";
        return kCtlUsage;
    }
    if (o.command == "serve") {
        return ServeCtl(link, o, out, err);
    }
    CtlReported reported;
    // A failed connection becomes an outcome like any other, so --json callers get an object for
    // it too.
    if (std::string failure = ConnectCtl(link, reported); !failure.empty()) {
        CtlOutcome outcome = CtlFailure(request, kCtlLinkFailed, failure);
        Print(request, outcome, out, err);
        return outcome.status;
    }
    CtlPacing pacing;
    pacing.countdown = countdown ? &err : nullptr;
    // Only someone at a terminal can answer a question; scripts confirm with --yes.
    if (isatty(STDIN_FILENO) == 1 && countdown) {
        // An empty line or the end of input leaves `answer` empty, which counts as no.
        pacing.confirm = [&err](const std::string& question) {
            err << question << " [y/N] " << std::flush;
            std::string answer;
            std::getline(std::cin, answer);
            return answer == "y" || answer == "Y" || answer == "yes";
        };
    }
    CtlOutcome outcome = RunCtlRequest(link, reported, request, pacing, false);
    Print(request, outcome, out, err);
    link.connected = 0;
    CloseTransport(link);
    return outcome.status;
}
