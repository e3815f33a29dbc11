#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ProcessorLink;

// The far end of a link's transport, driven by the test itself: a pseudo-terminal whose slave
// the link opens as its serial port, or a loopback TCP connection the link opened with OpenTcp.
class LinkPeer {
public:
    enum Kind { kPty, kTcp };

    // Opens the transport of `link` (useSerial, comName or socketHandle are set accordingly).
    LinkPeer(ProcessorLink& link, Kind kind);
    ~LinkPeer();
    LinkPeer(const LinkPeer&) = delete;
    LinkPeer& operator=(const LinkPeer&) = delete;

    bool ok() const { return fd_ >= 0 && attached_; }
    // Waits up to `timeoutMs` of real time for one whole frame written by the link.
    bool ReadFrame(std::array<uint8_t, 13>& frame, int timeoutMs = 3000);
    void Write(const std::vector<uint8_t>& bytes);
    // Closes the peer's end (the link sees a hang-up).
    void Close();
    std::string ptyPath;

private:
    int fd_ = -1;
    bool attached_ = false;
};

// Waits (real time, bounded) until the link's transport has `count` bytes queued for input.
bool WaitQueued(ProcessorLink& link, int count, int timeoutMs = 2000);
