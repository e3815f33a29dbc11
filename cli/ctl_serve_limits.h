#pragma once

#include <chrono>
#include <cstddef>

// The limits that keep one client from disturbing the others.
struct CtlServeLimits {
    size_t longestLine = 1024;
    // diff and restore carry a setup document on their line.
    size_t longestDocumentLine = 64 * 1024;
    size_t waitingLines = 16;      // lines of one client not yet answered
    size_t unsentBytes = 1 << 20;  // answers and watch lines a client has not taken
    size_t clients = 64;
    // Slots that only clients on this machine may take: clients from the network that hold
    // every other slot cannot lock out the show-control program beside the server.
    size_t loopbackReserve = 4;
    // A client that sends no line for this long is closed, unless it watches or awaits an
    // answer; zero keeps it for ever.
    std::chrono::milliseconds idleTimeout = std::chrono::minutes(5);
};

// What becomes of a new client when `open` clients are connected.
enum class CtlAdmission {
    kAccept,
    // The table is full: the client that has been idle longest gives way, or, when none is
    // idle, the new one is turned away.
    kEvictIdlest,
    kRefuse,
};
CtlAdmission AdmitClient(size_t open, bool loopback, const CtlServeLimits& limits);
