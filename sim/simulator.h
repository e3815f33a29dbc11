#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A model of the VUZ460 processor that speaks the 13-byte protocol over TCP or a
// pseudo-terminal. It stands apart from the program's own frame, catalogue and read-back code
// on purpose, so that talking to it checks the program against the protocol rather than
// against itself; it shares only the names of the App. Modes and input codes (modes.h, codes.h).

struct SimOptions {
    // Power-on (and factory reset) state.
    int appMode = 0;
    int resolution = 6;
    int language = 0;
    int pip = 0;
    int version = 115;
    int deviceId = 1;
    // How long the status reply reports busy after a command that makes the processor work.
    int busyMs = 0;
    // Faults.
    bool silent = false;
    std::vector<int> chunks;  // e.g. {5, 8}: a reply written in pieces
    int chunkPauseMs = 0;
    int garbageBytes = 0;
    int delayMs = 0;
    int dropAfterFrames = -1;  // frames a connection carries before it is closed; -1 = no limit
    bool log = false;          // every received frame on standard output, with a timestamp
};

struct SimRect {
    int width = 0;
    int height = 0;
    int hStart = 0;
    int vStart = 0;
    bool operator==(const SimRect&) const = default;
};

struct SimBorder {
    int enabled = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    int width = 0;
    bool operator==(const SimBorder&) const = default;
};

// The processor's state, with the names of the program's record fields. Windows and unit
// areas are kept by memory·4 + slot, as the read requests index them; the LED total is one.
struct SimState {
    int switchMode = 0;
    int language = 0;
    int out4Mode = 0;
    int windowIndex = 0;
    std::array<int, 4> windowInput{};
    int pipEnabled = 0;
    int presetIndex = 0;
    int brightness = 0;
    int layerOrder = 0;
    int transitionTime = 0;
    int transitionEffect = 0;
    int colour = 0;
    int contrast = 0;
    int resolution = 0;
    int appMode = 0;
    int outputBrightness = 0;
    int ledTotalWidth = 0;
    int ledTotalHeight = 0;
    std::array<SimRect, 16> unitArea{};
    std::array<SimRect, 16> inputWindow{};
    std::array<SimRect, 16> outputWindow{};
    std::array<SimBorder, 4> windowBorder{};
    std::array<SimBorder, 2> layerBorder{};
    int version = 0;
};

// The state a processor powers up with for these options: its windows fill the active
// picture of the resolution, laid out for the App. Mode, in all four memories.
SimState DefaultSimState(const SimOptions& options);

class Simulator {
public:
    static constexpr size_t kKeptFrames = 4096;

    explicit Simulator(SimOptions options = {});
    ~Simulator();  // stops and joins
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Returns the port actually bound, or -1 on failure.
    int ListenTcp(const std::string& host = "127.0.0.1", int port = 0);
    // Returns the slave device path to open as the serial port, or "" on failure.
    std::string OpenPty();
    void Stop();

    SimState State() const;
    void SetState(const SimState& state);
    // The frames received since the last ClearReceived, the latest kKeptFrames of them.
    std::vector<std::array<uint8_t, 13>> ReceivedFrames() const;
    void ClearReceived();
    // Waits (real time) until at least `count` frames have been received since the last
    // ClearReceived; false on time-out. Frames cross the transport asynchronously.
    bool WaitReceived(size_t count, int timeoutMs = 2000) const;
    // Waits (real time) until the simulator has read everything sent to it and written every
    // reply it owes, except those it holds back on purpose (a delay, a pause between pieces);
    // false on time-out.
    bool WaitSettled(int timeoutMs = 10000) const;
    // The same for every simulator of this process: what a test's fake clock waits for before
    // a sleep of the program returns, so that a reply can never miss its poll on a busy
    // machine.
    static bool WaitAllSettled(int timeoutMs = 10000);
    SimOptions Options() const;
    void SetOptions(const SimOptions& options);
    // Whether the status reply would report busy now.
    bool Busy() const;

    // The model itself, for tests and for the transports: applies one frame and returns the
    // reply bytes to send (empty for commands, for other device IDs and for unknown reads).
    std::vector<uint8_t> HandleFrame(const std::array<uint8_t, 13>& frame);

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};
