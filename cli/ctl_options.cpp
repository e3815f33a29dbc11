/*
 * Turns the words of a command line, or of one line from a serve client, into a CtlOptions, or
 * into a message about the first thing found wrong. A single pass sorts each word into option,
 * command or argument, and an option that needs a value takes it from its own word or from the
 * next one. Rules that span several options wait until the pass is over, because options may come
 * in any order. Whether the command exists and its arguments fit is not judged here.
 */
#include "ctl_options.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cstdlib>

#include "ctl_values.h"
#include "processor_link.h"

namespace {

// "HOST:PORT" with a port in low..65535; the host as a number, first octet most significant.
bool ParseEndpoint(const std::string& text, bool lookUp, int lowestPort, std::string& host,
                   uint32_t& address, int& port) {
    // The last colon separates host and port. ":4460" is refused here because it has no host;
    // --http puts one in front before it calls.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    const std::string portText = text.substr(colon + 1);
    // Checking length and digits first keeps signs, blanks and trailing letters away from strtol,
    // and five digits cannot overflow a long. "70000" gets through here and fails the range check
    // below.
    if (portText.empty() || portText.size() > 5 ||
        portText.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const long number = std::strtol(portText.c_str(), nullptr, 10);
    if (number < lowestPort || number > 65535) {
        return false;
    }
    // From here on host and address may be overwritten even when the result is false; port changes
    // only on success.
    host = text.substr(0, colon);
    // A dotted quad reads as the settings file reads it (zero padding is decimal); anything
    // else is a host name.
    address = ParseIpAddress(host);
    if (address != 0xFFFFFFFFu) {
        port = static_cast<int>(number);
        return true;
    }
    // Without lookUp a name such as "localhost" is refused, so --listen and --http take numeric
    // addresses only.
    if (!lookUp) {
        return false;
    }
    addrinfo hints{};
    // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    // The lookup blocks the caller until the resolver answers or gives up.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) {
        return false;
    }
    address = ntohl(reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(list);
    port = static_cast<int>(number);
    return true;
}

}  // namespace

// Nothing here resets `o`, so each command line needs a fresh one, and after a failure it still
// holds what the earlier words set. An option given twice keeps its last value, except
// --http-host, which collects them all.
bool ParseCtlWords(const std::vector<std::string>& words, bool fromClient, CtlOptions& o,
                   std::string& error) {
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string word = words[i];
        // Only the first "--" is swallowed; a second one is an ordinary word.
        if (word == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        // The first free word becomes the command and later ones its arguments: "restore a.ini
        // --yes" gives the command "restore", the argument "a.ini" and the yes flag. A single dash
        // does not make an option, apart from -h, so "-5" can be an argument.
        if (optionsEnded || (word.rfind("--", 0) != 0 && word != "-h")) {
            (o.command.empty() ? o.command : o.args.emplace_back()) = word;
            continue;
        }
        std::string value;
        bool hasValue = false;
        // The split is at the first "=", so "--config=a=b" has the value "a=b". "--config=" counts
        // as having a value, an empty one, and does not reach for the next word.
        if (size_t eq = word.find('='); eq != std::string::npos) {
            value = word.substr(eq + 1);
            word = word.substr(0, eq);
            hasValue = true;
        }
        // Advancing i consumes the next word, whatever it looks like: "--poll --json" takes
        // "--json" as the number and fails on it. Only options that need a value may call this, or
        // they would swallow the command.
        auto takeValue = [&]() {
            if (!hasValue && i + 1 < words.size()) {
                value = words[++i];
                hasValue = true;
            }
            return hasValue;
        };
        // These are the options a serve client may give. A new option needs an entry here or in
        // `known`, and a branch in the chain below; without the branch it would be accepted and do
        // nothing.
        const bool shapesTheAnswer = word == "--json" || word == "--no-wait" || word == "--force" ||
                                     word == "--all" || word == "--all-memories" ||
                                     word == "--dry-run" || word == "--yes";
        const bool known = shapesTheAnswer || word == "--help" || word == "-h" ||
                           word == "--version" || word == "--serial" || word == "--tcp" ||
                           word == "--id" || word == "--listen" || word == "--poll" ||
                           word == "--idle-timeout" || word == "--config" || word == "--verbose" ||
                           word == "--quiet" || word == "--http" || word == "--http-host" ||
                           word == "--token-file" || word == "--new-token";
        if (!known) {
            error = "unknown option " + word;
            return false;
        }
        // This comes after the check for unknown options, so a client that misspells one is told
        // that it is unknown, not that it is barred.
        if (fromClient && !shapesTheAnswer) {
            error = word +
                    " is not for clients: the server's transport, device ID and settings "
                    "are fixed when it starts";
            return false;
        }
        if (word == "--help" || word == "-h") {
            o.help = true;
        } else if (word == "--version") {
            o.version = true;
        } else if (word == "--json") {
            o.json = true;
        } else if (word == "--no-wait") {
            o.noWait = true;
        } else if (word == "--force") {
            o.force = true;
        } else if (word == "--all") {
            o.all = true;
        } else if (word == "--all-memories") {
            o.allMemories = true;
        } else if (word == "--dry-run") {
            o.dryRun = true;
        } else if (word == "--yes") {
            o.yes = true;
        } else if (word == "--verbose") {
            o.verbose = true;
        } else if (word == "--quiet") {
            o.quiet = true;
        } else if (word == "--config") {
            if (!takeValue() || value.empty()) {
                error = "--config needs a FILE, such as ~/.config/vuz460/Rudoriza.ini";
                return false;
            }
            o.config = value;
        } else if (word == "--serial") {
            if (!takeValue() || value.empty()) {
                error = "--serial needs a PORT such as COM1 or /dev/ttyUSB0";
                return false;
            }
            o.serial = value;
        } else if (word == "--tcp") {
            // A host name is looked up while parsing, so a name that does not resolve is reported
            // as a bad option before any connection is tried.
            if (!takeValue() ||
                !ParseEndpoint(value, true, 1, o.tcpHost, o.tcpAddress, o.tcpPort)) {
                error =
                    "--tcp must be HOST:PORT with an IPv4 address or a known host name and a "
                    "port 1..65535, got \"" +
                    value + "\"";
                return false;
            }
        } else if (word == "--listen") {
            std::string host;
            if (!takeValue() ||
                !ParseEndpoint(value, false, 0, host, o.listenAddress, o.listenPort)) {
                error =
                    "--listen must be ADDR:PORT with an IPv4 address and a port 0..65535, got \"" +
                    value + "\"";
                return false;
            }
        } else if (word == "--http") {
            std::string host;
            const bool hasValue = takeValue();
            // A port alone is on loopback.
            const std::string endpoint = value.find(':') == std::string::npos || value[0] == ':'
                                             ? "127.0.0.1:" + value.substr(value[0] == ':' ? 1 : 0)
                                             : value;
            if (!hasValue || value.empty() ||
                !ParseEndpoint(endpoint, false, 0, host, o.httpAddress, o.httpPort)) {
                error =
                    "--http must be [ADDR:]PORT with an IPv4 address and a port 0..65535, got \"" +
                    value + "\"";
                return false;
            }
        } else if (word == "--http-host") {
            // Refusing slashes and blanks turns away a pasted URL; a port after the name is kept
            // as part of it.
            if (!takeValue() || value.empty() || value.size() > 253 ||
                value.find_first_of(" /\t") != std::string::npos) {
                error = "--http-host needs a NAME such as vuz460.local or stage-pc:8460";
                return false;
            }
            o.httpHosts.push_back(value);
        } else if (word == "--token-file") {
            if (!takeValue() || value.empty()) {
                error = "--token-file needs a FILE";
                return false;
            }
            o.tokenFile = value;
        } else if (word == "--new-token") {
            o.newToken = true;
        } else if (word == "--poll") {
            // Zero is refused because pollSeconds uses it for "never", and the check for serve
            // options below reads it as "not given".
            long seconds = 0;
            if (!takeValue() || !ParseCtlNumber(value, seconds) || seconds < 1 || seconds > 3600) {
                error = "--poll must be 1..3600 seconds, got \"" + value + "\"";
                return false;
            }
            o.pollSeconds = static_cast<int>(seconds);
        } else if (word == "--idle-timeout") {
            // Zero is a real choice here, never closing a client, which is why the field starts at
            // -1.
            long seconds = 0;
            if (!takeValue() || !ParseCtlNumber(value, seconds) || seconds > 86400) {
                error = "--idle-timeout must be 0..86400 seconds, got \"" + value + "\"";
                return false;
            }
            o.idleTimeoutSeconds = static_cast<int>(seconds);
        } else if (word == "--id") {
            long id = 0;
            if (!takeValue() || !ParseCtlNumber(value, id) || id < 1 || id > 255) {
                error = "--id must be 1..255, got \"" + value + "\"";
                return false;
            }
            o.deviceId = static_cast<int>(id);
        }
    }
    // A tcpPort of -1 means that no --tcp was given, since ParseEndpoint sets the port only on
    // success.
    if (!o.serial.empty() && o.tcpPort >= 0) {
        error = "give either --serial or --tcp, not both";
        return false;
    }
    // Each field is compared with its default to tell whether the option was given, so a default
    // in CtlOptions and its test here must change together. "--idle-timeout 0" counts as given,
    // since 0 is above the default of -1.
    const bool serveOptions = o.listenPort >= 0 || o.pollSeconds > 0 || o.idleTimeoutSeconds >= 0 ||
                              o.httpPort >= 0 || !o.httpHosts.empty() || !o.tokenFile.empty() ||
                              o.newToken;
    if (serveOptions && o.command != "serve") {
        error =
            "--listen, --http, --http-host, --token-file, --new-token, --poll and --idle-timeout "
            "belong to "
            "serve";
        return false;
    }
    if (!o.tokenFile.empty() && o.newToken) {
        error = "give either --token-file or --new-token, not both";
        return false;
    }
    return true;
}
