/*
 * Builds the help texts of the command-line tool. CtlUsageLine gives the short hint that follows a
 * usage error, CtlUsage the full page. The page is one stream of fixed text, with the default
 * port, the device commands, the resolutions and the application modes put in from the tables the
 * program itself uses. Everything else on it is written by hand and has to be kept in step with
 * the code.
 */
#include "ctl_help.h"

#include <sstream>

#include "codes.h"
#include "ctl_commands.h"
#include "ctl_options.h"

namespace {

// "0 App.M1(Switcher), 1 App.M2(2 Mosaic), ..." wrapped to the usage's width.
std::string Numbered(const char* const* texts, int count, const std::string& indent) {
    // `text` collects finished lines and `line` is the one being filled. A line no longer than the
    // indent is still empty, which is how the tests below recognise it.
    std::string text, line = indent;
    for (int code = 0; code < count; ++code) {
        // A null entry is a code without a name. It is left out but still counts, so the numbers
        // shown stay the codes to type: with entry 1 null the list reads "0 ..., 2 ...".
        if (!texts[code]) {
            continue;
        }
        std::string item = std::to_string(code) + " " + texts[code];
        // The 2 stands for the comma and blank before the item. With a two-character indent and
        // items of 20 characters, the line grows to 22, 44 and 66; a fourth item would make 88, so
        // it starts a new line. The test for an empty line lets an item that is too long by itself
        // stand alone, instead of putting out a blank line first.
        if (line.size() > indent.size() && line.size() + item.size() + 2 > 86) {
            text += line + "\n";
            line = indent;
        }
        line += (line.size() > indent.size() ? ", " : "") + item;
    }
    // The last line has not been added to `text` yet, so it is joined here. An empty table gives
    // just the indent and a line end.
    return text + line + "\n";
}

}  // namespace

// Ends with a line break of its own, because UsageError prints it last and adds nothing after it.
std::string CtlUsageLine() {
    return "usage: vuz460ctl [OPTIONS] COMMAND [ARGS...] (vuz460ctl --help lists them)\n";
}

// Returns the page as a string and prints nothing, so the caller picks the stream. The order is
// synopsis, options, reading commands, local commands, device commands, setup files, serving, then
// the meaning of the arguments and the exit statuses.
std::string CtlUsage() {
    std::ostringstream s;
    // Neighbouring string literals are joined with nothing between them, so each line of the page
    // needs its own \n; leaving one out runs two lines together. The literal is broken off once to
    // stream kDefaultServePort, so the default shown follows the constant. Defaults given as plain
    // text, such as the idle timeout of 300, do not follow anything and must be changed here by
    // hand.
    s << "usage: vuz460ctl [--serial PORT | --tcp HOST:PORT] [--id N] [--json] [--no-wait]\n"
         "                 [--force] COMMAND [ARGS...]\n"
         "       vuz460ctl [--serial PORT | --tcp HOST:PORT] [--id N] serve [--listen ADDR:PORT]\n"
         "                 [--http [ADDR:]PORT] [--http-host NAME]... [--token-file FILE |\n"
         "                 --new-token] [--poll SECONDS] [--idle-timeout SECONDS]\n"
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
         "  --all-memories  backup, diff, restore: read the windows of every memory, recalling\n"
         "                  M1..M4 in turn (the wall changes), then the memory in use again\n"
         "  --dry-run       restore: show the difference and send nothing\n"
         "  --yes           restore: send without asking; backup: recall without asking\n"
         "  --listen ADDR:PORT  serve: the address and port to listen on (default\n"
         "                  127.0.0.1:"
      << kDefaultServePort
      << ", loopback only)\n"
         "  --http [ADDR:]PORT  serve: also (or, without --listen, only) the control page and\n"
         "                  its JSON API for browsers, e.g. 8460 (loopback) or 0.0.0.0:8460\n"
         "  --http-host NAME  serve: a name browsers may use for the page besides its address\n"
         "                  (the Host header is checked; may be given more than once)\n"
         "  --token-file FILE  serve: the token every listener asks for, from a file only its\n"
         "                  owner may read (mode 0600); needed beyond loopback\n"
         "  --new-token     serve: make a token at start and print it once\n"
         "  --poll SECONDS  serve: read the state when the link was idle this long (1..3600)\n"
         "  --idle-timeout SECONDS  serve: close a client that sent no line this long and\n"
         "                  neither watches nor waits (0..86400, default 300, 0 = never)\n"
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
    // Commands appear in table order. One without arguments, such as take, is just its name after
    // two blanks; otherwise each argument follows with one blank before it, so there is no
    // trailing blank to trim. Commands that are not in the table, such as status, ports, backup
    // and serve, have their lines in the fixed text around this loop.
    for (const CtlCommand& command : CtlCatalogue()) {
        s << "  " << command.name;
        for (const CtlArgSpec& arg : command.args) s << ' ' << CtlArgUsage(arg);
        s << "\n";
    }
    // The ranges in this part repeat limits that the command table takes from constants, for
    // example 0..100 for N, 0..32 for output brightness and 1..10 for WIDTH. A changed constant
    // alters what is accepted but not this text. The same goes for the list of exit statuses at
    // the end, which has to agree with the kCtl... values that the commands return. Only the
    // RESOLUTION and APPMODE lists are generated, by Numbered, from the name tables.
    s << "\n"
         "Setup files (the whole configuration as one JSON file, FILE - for standard output or\n"
         "input):\n"
         "  backup FILE            save the configuration of the processor\n"
         "  diff FILE              the fields where the processor and the file differ\n"
         "  restore FILE           show the difference, then send only what differs once\n"
         "                         confirmed (--yes), keeping every wait; read back afterwards\n"
         "\n"
         "Serving (one link kept open for show-control systems):\n"
         "  serve                  keep the link open and take these commands from TCP clients,\n"
         "                         one per line, each answered with one line (ok, error or\n"
         "                         JSON); clients may also send watch, unwatch, notices on|off\n"
         "                         and help; backup answers the document, diff and restore\n"
         "                         take it on the same line; with a token the first line\n"
         "                         must be auth TOKEN\n"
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
         "Exit status: 0 done, 1 bad usage, a value out of range or a refused setup file, 2 the\n"
         "link failed (refused, no answer, wrong device ID), 3 busy (Device working), 4 a setup\n"
         "file differs (diff, restore --dry-run) or a restore was not confirmed or did not take.\n";
    return s.str();
}
