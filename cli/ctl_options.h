#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What one command line, or one line of a serve client, asks for.
struct CtlOptions {
    std::string serial;
    std::string tcpHost;
    uint32_t tcpAddress = 0;
    int tcpPort = -1;
    int deviceId = -1;
    bool json = false;
    bool noWait = false;
    bool force = false;
    bool all = false;
    // backup, diff, restore: read (or compare) the windows of every memory, recalling each.
    bool allMemories = false;
    // restore: show the difference and send nothing; send without asking.
    bool dryRun = false;
    bool yes = false;
    bool help = false;
    bool version = false;
    // The settings file to read instead of looking for one; say which one was read; no
    // per-frame trace.
    std::string config;
    bool verbose = false;
    bool quiet = false;
    // serve: where to listen and how often to read the status unasked (0 = never).
    uint32_t listenAddress = 0x7F000001;
    int listenPort = -1;
    int pollSeconds = 0;
    // serve --http: the control page's address; the names browsers may use for it.
    uint32_t httpAddress = 0x7F000001;
    int httpPort = -1;
    std::vector<std::string> httpHosts;
    // serve: the token of every listener (--token-file), or one made at start (--new-token).
    std::string tokenFile;
    bool newToken = false;
    // serve: seconds without a line before a client is closed (0 = never, -1 = the default).
    int idleTimeoutSeconds = -1;
    std::string command;
    std::vector<std::string> args;
};

constexpr int kDefaultServePort = 4460;

// False with a message for anything the words get wrong. Options may stand before or after
// the command: no command argument begins with "--". After "--" every word is the command or
// one of its arguments. A client of the server may give only the options that shape one
// answer: the transport, the device ID and the server's own settings are fixed when it starts.
bool ParseCtlWords(const std::vector<std::string>& words, bool fromClient, CtlOptions& o,
                   std::string& error);
