#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct ProcessorLink;

// The far end of a link's transport, driven by the test itself: a pseudo-terminal whose slave
// the link opens as its serial port, or a loopback TCP connection the link opened itself.
class LinkPeer {
public:
    enum Kind { kPty, kTcp };

    // Opens the transport of `link` (its serial or tcp settings, as transportKind chooses).
    LinkPeer(ProcessorLink& link, Kind kind);
    ~LinkPeer();
    LinkPeer(const LinkPeer&) = delete;
    LinkPeer& operator=(const LinkPeer&) = delete;

    bool ok() const { return fd_ >= 0 && attached_; }
    // Waits up to `timeoutMs` of real time for one whole frame written by the link.
    bool ReadFrame(std::array<uint8_t, 13>& frame, int timeoutMs = 3000);
    void Write(const std::vector<uint8_t>& bytes);
    // Writes bytes as fast as the link takes them until `stop` is set or the link is gone.
    void Stream(const std::atomic<bool>& stop);
    // Closes the peer's end (the link sees a hang-up).
    void Close();
    std::string ptyPath;

private:
    int fd_ = -1;
    bool attached_ = false;
};

// Bytes the link's open transport has queued for input (0 when closed).
int QueuedBytes(ProcessorLink& link);
// The serial port a pty peer attached to `link`.
class CSerialPort;
CSerialPort& SerialOf(ProcessorLink& link);
// Waits (real time, bounded) until the link's transport has `count` bytes queued for input.
bool WaitQueued(ProcessorLink& link, int count, int timeoutMs = 2000);
