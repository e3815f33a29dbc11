#pragma once

#include <cstdint>

// The byte pipe to the processor. Frames, senders and the reply reader are written once
// against it; the serial port and the TCP socket are its two implementations. Not locked:
// only one operation talks to the processor at a time.
// A processor owes at most a few late replies of 13 bytes; far more than that waiting, or
// arriving while they are dropped, is a peer that streams.
constexpr int kDiscardLimit = 64 * 1024;

class Transport {
public:
    virtual ~Transport() = default;
    // Writes `count` bytes as one block; `count` when they went out, 0 on failure.
    virtual int Write(const uint8_t* bytes, int count) = 0;
    // Reads what is already queued, at most `maxBytes`; never blocks, 0 when nothing waits.
    virtual int ReadQueued(uint8_t* buffer, int maxBytes) = 0;
    // Drops whatever is queued for input; false when the peer streams without pause (more
    // than kDiscardLimit bytes came), which no processor does: the link has then failed.
    virtual bool DiscardQueued() = 0;
    // Releases the port or socket; every later call fails or reads nothing.
    virtual void Close() = 0;
    // Whether the other end went away: the peer closed the connection, the device was
    // unplugged (hang-up) or the transport is closed. Never blocks, consumes nothing queued.
    virtual bool HungUp() const = 0;
};
