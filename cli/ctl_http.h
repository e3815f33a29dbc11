#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ctl_device.h"
#include "ctl_http_guard.h"

// Where the HTTP side listens and whom it lets in.
struct CtlHttpSettings {
    uint32_t address = 0x7F000001;
    int port = 0;
    // Names besides the address that browsers may use for this server (--http-host).
    std::vector<std::string> hosts;
    // "" lets every request in (loopback only); otherwise a login or a bearer token.
    std::string token;
    CtlHttpLimits limits;
    int failedLoginDelayMs = 1000;
};

// vuz460ctl serve --http: the control page and its JSON API (/api/status, /api/command,
// /api/events). Each command goes through the same queue as the line protocol's; the answers,
// the waits, the record and the link state come back as the device events of its clients,
// which are numbered from kFirstClient on.
class CtlHttpServer : public CtlDeviceEvents {
public:
    static constexpr uint64_t kFirstClient = uint64_t{1} << 62;
    static bool Owns(uint64_t client) { return client >= kFirstClient; }

    CtlHttpServer(CtlQueue& queue, CtlHttpSettings settings,
                  std::function<void(const std::string&)> log);
    ~CtlHttpServer() override;
    CtlHttpServer(const CtlHttpServer&) = delete;
    CtlHttpServer& operator=(const CtlHttpServer&) = delete;

    // Binds; the port, or -1 with the reason on the log.
    int Listen();
    // Serves on a thread of its own until Stop.
    void Start();
    // Ends every stream and waiting command, and joins.
    void Stop();

    // CtlDeviceEvents, from the device's thread.
    void Answer(uint64_t client, std::string text) override;
    void SetWatching(uint64_t, bool) override {}
    void RecordChanged(const std::string& line) override;
    void LinkNotice(const std::string& line) override;
    void Waiting(uint64_t client, int ms) override;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};
