/*
 * Turns the simulator's command line into SimArgs and holds its usage texts. ParseSimArgs walks
 * the arguments once: plain switches set a flag, and options with a value are looked up in a table
 * whose setters check the value through ToInt, ToSwitch or ToChunks and store it. The first bad
 * argument ends the walk with a message, so the arguments before it have already been stored.
 */
#include "sim_args.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

#include "sim_tables.h"

const char* const kSimUsageLine = "usage: vuz460-sim [OPTIONS] (vuz460-sim --help lists them)\n";

const char* const kSimUsage =
    "usage: vuz460-sim [OPTIONS]\n"
    "\n"
    "A VUZ460 processor simulator speaking the 13-byte frame protocol. It listens on TCP\n"
    "(127.0.0.1 by default) and prints \"listening on HOST:PORT\"; with --pty it serves a\n"
    "pseudo-terminal instead and prints the device path to open as the serial port.\n"
    "It runs until interrupted.\n"
    "\n"
    "Transport:\n"
    "  --port N            TCP port to listen on, 0 = any free port (default 0)\n"
    "  --host ADDR         IPv4 address to bind (default 127.0.0.1, loopback only)\n"
    "  --pty               serve a pseudo-terminal; with --port or --host also TCP\n"
    "\n"
    "Initial state (also what reset-device returns to):\n"
    "  --app-mode N        App. Mode as the screen numbers it, 1..6 (1 = App.M1 switcher ...\n"
    "                      6 = App.M6 3 images; default 1)\n"
    "  --mode N            the same as its index 0..5 (0 = App.M1 ... 5 = App.M6)\n"
    "  --resolution N      output resolution code 0..12 except 4 (default 6, 1920x1080_60Hz)\n"
    "  --language en|zh    stored language (default en)\n"
    "  --pip on|off        picture-in-picture (default off)\n"
    "  --processor-version N\n"
    "                      version number reported, 0..65535 (default 115)\n"
    "  --id N              device ID 1..255; frames for other IDs are ignored (default 1)\n"
    "  --busy-ms N         report busy for N ms after each command that makes the processor\n"
    "                      work: switching, TAKE, PIP, layers, memories, outputs, VGA\n"
    "                      adjustment, reset, resolution (default 0)\n"
    "\n"
    "Faults:\n"
    "  --silent            never answer a read request\n"
    "  --chunks A,B,...    write each reply in pieces of A, B, ... bytes (e.g. 5,8)\n"
    "  --chunk-pause-ms N  pause between the pieces (default 0)\n"
    "  --garbage N         write N garbage bytes before each reply\n"
    "  --delay-ms N        answer each read request N ms late\n"
    "  --drop-after N      close a connection, unanswered, when a frame arrives after it\n"
    "                      has carried N frames (0 = as soon as it opens)\n"
    "\n"
    "  --log               print every frame received, with a timestamp\n"
    "  --help              this text\n"
    "  --version           the version of vuz460-sim\n";

namespace {

// Accepts a whole decimal number within low..high and writes value only on success. "12x" fails
// because strtol stops before the end, and "70000" fails a 0..65535 check, both leaving the
// default in place.
bool ToInt(const char* text, int low, int high, int& value) {
    if (!text || !*text)
        return false;
    // strtol sets errno on overflow but does not clear it, so a stale error would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (errno || *end || v < low || v > high)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Takes the two given words, or 1 and 0 for them, in exactly this spelling; --language zh stores 1
// and en stores 0.
bool ToSwitch(const char* text, const char* on, const char* off, int& value) {
    if (!text)
        return false;
    if (!std::strcmp(text, on) || !std::strcmp(text, "1")) {
        value = 1;
    } else if (!std::strcmp(text, off) || !std::strcmp(text, "0")) {
        value = 0;
    } else {
        return false;
    }
    return true;
}

// Splits at commas: "5,8" becomes 5 and 8, while "5,,8" fails on its empty piece and an empty text
// fails for having none. The old list is cleared first, so after a failure it holds only the
// pieces read so far.
bool ToChunks(const char* text, std::vector<int>& chunks) {
    if (!text)
        return false;
    chunks.clear();
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ',')) {
        int size = 0;
        if (!ToInt(piece.c_str(), 1, 13, size))
            return false;
        chunks.push_back(size);
    }
    return !chunks.empty();
}

}  // namespace

bool ParseSimArgs(int argc, const char* const* argv, SimArgs& args, std::string& error) {
    SimOptions& o = args.options;
    bool tcpAsked = false;
    const int kMaxMs = 600000;
    // Each option with a value: its check and where it goes.
    using Setter = std::function<bool(const char*)>;
    // A setter returns false to refuse its value, and the text beside it completes the "takes ..."
    // message. The setters write through references to args, o and tcpAsked, so the table must not
    // outlive this call. The comma expressions force a true result: --app-mode 1 is decremented to
    // index 0, which would otherwise count as a refusal.
    const std::map<std::string, std::pair<Setter, const char*>> valued = {
        {"--port",
         {[&](const char* v) { return tcpAsked = ToInt(v, 0, 65535, args.port); }, "0..65535"}},
        {"--host", {[&](const char* v) { return tcpAsked = (args.host = v, true); }, "an address"}},
        {"--app-mode",
         {[&](const char* v) {
              // App. Mode n is index n - 1.
              return ToInt(v, 1, kAppModeCount, o.appMode) && (--o.appMode, true);
          },
          "1..6"}},
        {"--mode",
         {[&](const char* v) { return ToInt(v, 0, kAppModeCount - 1, o.appMode); }, "0..5"}},
        {"--resolution",
         {[&](const char* v) {
              // The range is checked first, so the resolution check is asked only about codes
              // 0..12.
              return ToInt(v, 0, 12, o.resolution) && SimResolutionValid(o.resolution);
          },
          "0..12 except 4"}},
        {"--language",
         {[&](const char* v) { return ToSwitch(v, "zh", "en", o.language); }, "en or zh"}},
        {"--pip", {[&](const char* v) { return ToSwitch(v, "on", "off", o.pip); }, "on or off"}},
        {"--processor-version",
         {[&](const char* v) { return ToInt(v, 0, 65535, o.version); }, "0..65535"}},
        {"--id", {[&](const char* v) { return ToInt(v, 1, 255, o.deviceId); }, "1..255"}},
        {"--busy-ms", {[&](const char* v) { return ToInt(v, 0, kMaxMs, o.busyMs); }, "0..600000"}},
        {"--chunks",
         {[&](const char* v) { return ToChunks(v, o.chunks); }, "sizes 1..13 such as 5,8"}},
        {"--chunk-pause-ms",
         {[&](const char* v) { return ToInt(v, 0, kMaxMs, o.chunkPauseMs); }, "0..600000"}},
        {"--garbage",
         {[&](const char* v) { return ToInt(v, 0, 4096, o.garbageBytes); }, "0..4096"}},
        {"--delay-ms",
         {[&](const char* v) { return ToInt(v, 0, kMaxMs, o.delayMs); }, "0..600000"}},
        {"--drop-after",
         {[&](const char* v) { return ToInt(v, 0, 1 << 30, o.dropAfterFrames); }, "0 or more"}},
    };
    // Later options overwrite earlier ones. --help does not end the loop, so a bad option after it
    // is still an error.
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            args.help = true;
        } else if (name == "--version") {
            args.version = true;
        } else if (name == "--pty") {
            args.pty = true;
        } else if (name == "--silent") {
            o.silent = true;
        } else if (name == "--log") {
            o.log = true;
        } else if (auto found = valued.find(name); found != valued.end()) {
            // The next argument is consumed as the value whatever it looks like: "--port --pty" is
            // refused as a bad port. An option at the very end has no value and gets the same
            // message.
            const char* value = i + 1 < argc ? argv[++i] : nullptr;
            if (!value || !found->second.first(value)) {
                error = name + " takes " + found->second.second;
                return false;
            }
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    // TCP is the default transport; --pty replaces it unless --port or --host was given too,
    // before or after it.
    args.tcp = !args.pty || tcpAsked;
    return true;
}
