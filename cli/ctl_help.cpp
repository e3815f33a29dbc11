#include "ctl_help.h"

#include <sstream>

#include "codes.h"
#include "ctl_commands.h"
#include "ctl_options.h"

namespace {

// "0 App.M1(Switcher), 1 App.M2(2 Mosaic), ..." wrapped to the usage's width.
std::string Numbered(const char* const* texts, int count, const std::string& indent) {
    std::string text, line = indent;
    for (int code = 0; code < count; ++code) {
        if (!texts[code]) {
            continue;
        }
        std::string item = std::to_string(code) + " " + texts[code];
        if (line.size() > indent.size() && line.size() + item.size() + 2 > 86) {
            text += line + "\n";
            line = indent;
        }
        line += (line.size() > indent.size() ? ", " : "") + item;
    }
    return text + line + "\n";
}

}  // namespace

std::string CtlUsageLine() {
    return "usage: vuz460ctl [OPTIONS] COMMAND [ARGS...] (vuz460ctl --help lists them)\n";
}

std::string CtlUsage() {
    std::ostringstream s;
    s << "usage: vuz460ctl [--serial PORT | --tcp HOST:PORT] [--id N] [--json] [--no-wait]\n"
         "                 [--force] COMMAND [ARGS...]\n"
         "       vuz460ctl [--serial PORT | --tcp HOST:PORT] [--id N] serve [--listen ADDR:PORT]\n"
         "                 [--poll SECONDS]\n"
         "(the options may also follow the command; -- ends them)\n"
         "\n"
         "Connects as the control program does (transport, then the full read-back), runs one\n"
         "command and closes. Without --serial, --tcp or --id the transport and the device ID\n"
         "come from the settings file: the one --config names, else ./Rudoriza.ini, else\n"
         "$XDG_CONFIG_HOME/vuz460/Rudoriza.ini (~/.config/vuz460/Rudoriza.ini), where the menu\n"
         "entry keeps it; the file is never written. The serial trace goes to standard error.\n"
         "\n"
         "  --serial PORT   serial port: COMn (/dev/ttyS(n-1)), a device path, or a name in /dev\n"
         "  --tcp HOST:PORT processor on the network, e.g. 192.168.0.100:4001\n"
         "  --id N          device ID 1..255\n"
         "  --json          the result as one JSON object: the command, the frame sent, the wait\n"
         "                  kept and the state read back after it\n"
         "  --no-wait       skip the fixed wait and the read-back after a command (never the\n"
         "                  200 ms pause)\n"
         "  --force         skip the busy check the pages make before switching, TAKE, PIP,\n"
         "                  memories, layer and image inputs and the VGA adjustment\n"
         "  --all           status: also read every border and every window of the memory in\n"
         "                  use, which the read-back of the App. Mode leaves out\n"
         "  --listen ADDR:PORT  serve: the address and port to listen on (default\n"
         "                  127.0.0.1:"
      << kDefaultServePort
      << ", loopback only)\n"
         "  --poll SECONDS  serve: read the state when the link was idle this long (1..3600)\n"
         "  --config FILE   the settings file to read instead of looking for one\n"
         "  --verbose       say which settings file was read\n"
         "  --quiet         no trace of the frames on standard error\n"
         "  --help          this text\n"
         "  --version       the version of vuz460ctl\n"
         "\n"
         "Reading:\n"
         "  status                 what the processor reported (nothing else)\n"
         "  probe                  idle (exit 0) or busy (exit 3)\n"
         "  version                the processor's version number\n"
         "  read SUBCODE INDEX     one read request; the reply in hexadecimal\n"
         "\n"
         "This machine (no link is opened):\n"
         "  ports                  the serial ports found here, as the Communication page lists\n"
         "                         them: device path, description, stable name\n"
         "\n"
         "Commands:\n";
    for (const CtlCommand& command : CtlCatalogue()) {
        s << "  " << command.name;
        for (const CtlArgSpec& arg : command.args) s << ' ' << CtlArgUsage(arg);
        s << "\n";
    }
    s << "\n"
         "Serving (one link kept open for show-control systems):\n"
         "  serve                  keep the link open and take these commands from TCP clients,\n"
         "                         one per line, each answered with one line (ok, error or\n"
         "                         JSON); clients may also send watch, unwatch and help\n"
         "\n"
         "INPUT is SDI, HDMI, DVI, VGA, V2 or V1 in any case, or its code 0..5. Numbers are\n"
         "decimal or hexadecimal with 0x. Window values (W H HSTART VSTART) are device values\n"
         "0..65535 as the processor stores them. N is 0..100 (output brightness 0..32), TIME\n"
         "0..2 seconds, MEMORY 0..3 (M1..M4), SLOT and OUTPUT 0..3, LAYER 0 main picture or\n"
         "1 picture-in-picture, R G B 0..255, WIDTH 1..10.\n"
         "MODE of set-switch-mode: 0 one-key switching, 1 preselect + TAKE.\n"
         "MODE of set-out4-resolution: 0 output 4 follows the output resolution,\n"
         "  1 1280x720_60Hz.\n"
         "EFFECT: 0 time only (as the Multi-image page sends it), 1 seamless cut, 2 fade,\n"
         "  3 wipe right to left (from the middle outwards from version 115 on),\n"
         "  4 wipe left to right, 5 wipe top-left to bottom-right.\n"
         "RESOLUTION (4 is not offered):\n"
      << Numbered(kResolutionTexts, kResolutionCount, "  ") << "APPMODE:\n"
      << Numbered(kAppModeNames, kAppModeCount, "  ")
      << "\n"
         "Exit status: 0 done, 1 bad usage or a value out of range, 2 the link failed (refused,\n"
         "no answer, wrong device ID), 3 busy (Device working).\n";
    return s.str();
}
