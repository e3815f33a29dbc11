/*
 * Plays the processor's side of the protocol. Handle records every frame, then answers a read with
 * a 13-byte reply or applies a command to the state without replying. Window commands work on the
 * four slots of the current memory, while window reads name their entry themselves. Handle and the
 * accessors take one mutex, and Apply, Read and BusyLocked run with it held. Commands that make
 * the processor work move busyUntil_ forward, which the status read reports.
 */
#include "sim_model.h"

#include <sys/time.h>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "modes.h"
#include "sim_layout.h"
#include "sim_tables.h"

namespace {

constexpr uint8_t kMarker = 0x90;
constexpr uint8_t kRead = 0xFE;

// High byte first: 0x07 0x80 is 1920.
int Be16(const SimFrame& f, int at) {
    return f[at] << 8 | f[at + 1];
}

// Frames carry a window as hStart, width, vStart, height.
SimRect RectAt(const SimFrame& f, int at) {
    // SimRect lists the sizes before the starts, so the words are picked out of frame order.
    return {Be16(f, at + 2), Be16(f, at + 6), Be16(f, at), Be16(f, at + 4)};
}

SimBorder BorderAt(const SimFrame& f, int at) {
    return {f[at] ? 1 : 0, f[at + 1], f[at + 2], f[at + 3], f[at + 4]};
}

void PutBe16(std::vector<uint8_t>& r, int at, int value) {
    r[at] = static_cast<uint8_t>(value >> 8);
    r[at + 1] = static_cast<uint8_t>(value);
}

// Fills bytes 4..11, all that lies between the reply's header and its end marker. Callers that
// pack flags into these bytes must do so afterwards.
void PutRect(std::vector<uint8_t>& r, const SimRect& rect) {
    PutBe16(r, 4, rect.hStart);
    PutBe16(r, 6, rect.width);
    PutBe16(r, 8, rect.vStart);
    PutBe16(r, 10, rect.height);
}

// A null border stands for an entry that does not exist: the reply still echoes its number, and
// the rest stays zero.
void PutBorder(std::vector<uint8_t>& r, int entry, const SimBorder* border) {
    r[4] = static_cast<uint8_t>(entry);
    if (!border)
        return;
    r[5] = static_cast<uint8_t>(border->enabled);
    r[6] = static_cast<uint8_t>(border->red);
    r[7] = static_cast<uint8_t>(border->green);
    r[8] = static_cast<uint8_t>(border->blue);
    r[9] = static_cast<uint8_t>(border->width);
}

bool ValidInput(int input) {
    return input >= 0 && input <= 5;
}

}  // namespace

SimModel::SimModel(const SimOptions& options)
    : options_(options), state_(DefaultSimState(options)) {}

// Returns the reply to send, or an empty vector when there is none. Frames for another device ID
// are recorded and counted too, before they are ignored, so WaitReceived sees them.
std::vector<uint8_t> SimModel::Handle(const SimFrame& frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.push_back(frame);
    // Only the newest frames are kept, but receivedCount_ goes on counting, so a wait may ask for
    // more than the list can hold.
    if (received_.size() > Simulator::kKeptFrames)
        received_.pop_front();
    ++receivedCount_;
    receivedChanged_.notify_all();
    if (options_.log)
        Log(frame);
    if (frame[1] != static_cast<uint8_t>(options_.deviceId))
        return {};
    if (frame[2] == kRead)
        return Read(frame[3], frame[4]);
    Apply(frame);
    return {};
}

// Counts from the latest command, so a new one restarts the interval; with busyMs 0 it is over at
// once.
void SimModel::MarkWorking() {
    busyUntil_ = SteadyClock::now() + std::chrono::milliseconds(options_.busyMs);
}

// The caller must hold mutex_, which is not recursive: Busy takes it itself, and Read is reached
// with Handle's lock.
bool SimModel::BusyLocked() const {
    return SteadyClock::now() < busyUntil_;
}

// Byte 2 selects the command and the bytes after it are its parameters. Values out of range are
// clamped or skipped, depending on the command, and nothing tells the sender.
void SimModel::Apply(const SimFrame& f) {
    SimState& s = state_;
    // First slot of the current memory: memory 2 owns slots 8..11.
    const int slotBase = s.presetIndex * 4;
    switch (f[2]) {
        case 0x00:  // switching mode
            s.switchMode = f[3] ? 1 : 0;
            if (s.switchMode)
                MarkWorking();
            break;
        case 0x01:  // input: made current in one-key mode, preselected otherwise
            if (!ValidInput(f[4]))
                break;
            // The old current input must move to position 1 before it is overwritten: with inputs
            // 0 and 1, choosing 3 leaves 3 and 0.
            if (s.switchMode == 0)
                s.windowInput[1] = s.windowInput[0];
            s.windowInput[s.switchMode == 0 ? 0 : 1] = f[4];
            MarkWorking();
            break;
        case 0x02:  // TAKE puts the preselected input on air
            // One-key mode has nothing preselected, so there TAKE changes no input and only
            // reports busy.
            if (s.switchMode)
                std::swap(s.windowInput[0], s.windowInput[1]);
            MarkWorking();
            break;
        case 0x03:
            s.transitionTime = std::min<int>(f[4], 2);
            // The multi-image page sends effect 0: it sets the time alone.
            if (f[5] >= 1 && f[5] <= 5)
                s.transitionEffect = f[5];
            break;
        case 0x04:
            s.pipEnabled = f[4] ? 1 : 0;
            MarkWorking();
            break;
        case 0x05:
            // This command reaches windows 0 and 1 only, 0x07 all four. A refused value still
            // makes the processor busy.
            if (f[3] <= 1 && ValidInput(f[4]))
                s.windowInput[f[3]] = f[4];
            MarkWorking();
            break;
        case 0x06:  // top layer of the switcher; the status reports it as the selected layer
            s.layerOrder = f[4] ? 1 : 0;
            s.windowIndex = s.layerOrder;
            MarkWorking();
            break;
        case 0x07:
            if (f[3] <= 3 && ValidInput(f[4]))
                s.windowInput[f[3]] = f[4];
            MarkWorking();
            break;
        case 0x08:
            s.brightness = std::min<int>(f[4], 100);
            break;
        case 0x09:
            s.contrast = std::min<int>(f[4], 100);
            break;
        case 0x0A:
            s.colour = std::min<int>(f[4], 100);
            break;
        case 0x0B:
            s.outputBrightness = std::min<int>(f[3], 32);
            break;
        case 0x0E:
        case 0x0F: {
            // 0x0E addresses the first layer of the current memory and 0x0F the second; byte 3
            // chooses the output window over the input window.
            int i = slotBase + (f[2] == 0x0E ? 0 : 1);
            (f[3] ? s.outputWindow : s.inputWindow)[i] = RectAt(f, 4);
            break;
        }
        case 0x10:
            if (f[3] <= 3)
                s.presetIndex = f[3];
            MarkWorking();
            break;
        case 0x11:  // the output to work on, or the image to raise
            if (f[4] > 3)
                break;
            s.windowIndex = f[4];
            s.layerOrder = SimRaiseImage(s.appMode, s.layerOrder, f[4]);
            MarkWorking();
            break;
        case 0x12:
        case 0x13: {
            if (f[3] > 3)
                break;
            // Without PIP the switcher has one picture whatever the memory, and the program
            // reads it back from memory 1.
            int base = IsSwitcherMode(s.appMode) && !s.pipEnabled ? 0 : slotBase;
            (f[2] == 0x12 ? s.inputWindow : s.outputWindow)[base + f[3]] = RectAt(f, 4);
            break;
        }
        case 0x14:
            s.ledTotalWidth = Be16(f, 4);
            s.ledTotalHeight = Be16(f, 6);
            break;
        case 0x15:
            // The area goes to the window last selected, so a sender selects the output with 0x11
            // first. 0x16 then reads this area and the LED total from 0x14, so both must come
            // before it.
            s.unitArea[slotBase + s.windowIndex] = RectAt(f, 4);
            break;
        case 0x16: {  // the unit area's share of the wall is the output's share of the input
            int i = slotBase + s.windowIndex;
            SimRect input;
            // With a zero LED total nothing can be derived, and both windows keep their values.
            if (!SimAutoInputWindow(s, s.unitArea[i], input))
                break;
            s.inputWindow[i] = input;
            s.outputWindow[i] = {s.unitArea[i].width, s.unitArea[i].height, kSimHOffset,
                                 kSimVOffset};
            break;
        }
        case 0x17:
            MarkWorking();
            break;
        case 0x18: {
            // s refers to the live state, so the version has to be saved before the defaults
            // replace it; the reset thus keeps the reported version. The defaults come from the
            // current options, including those set since the start.
            int version = s.version;
            s = DefaultSimState(options_);
            s.version = version;
            MarkWorking();
            break;
        }
        case 0x19:
            s.language = f[3] ? 1 : 0;
            break;
        case 0x1A:
            // Both values are checked before either is stored, so a bad one leaves the old
            // resolution, mode and layout together.
            if (!SimResolutionValid(f[3]) || f[4] >= kAppModeCount)
                break;
            s.resolution = f[3];
            s.appMode = f[4];
            s.out4Mode = 0;
            s.presetIndex = 0;
            s.windowIndex = 0;
            // Needs the new resolution and mode already stored. It lays out all four memories
            // again, discarding windows set by earlier commands.
            ApplySimLayout(s);
            MarkWorking();
            break;
        case 0x1B:
            s.out4Mode = f[3] ? 1 : 0;
            break;
        case 0x1C:
            if (f[3] <= 3)
                s.windowBorder[f[3]] = BorderAt(f, 4);
            break;
        case 0x1D:
            if (f[3] <= 1)
                s.layerBorder[f[3]] = BorderAt(f, 4);
            break;
        default:
            break;
    }
}

// The reply starts as zeros, so whatever a case does not fill reads as 0. An index out of range
// still gets a reply, while an unknown sub code returns an empty vector and so gets none.
std::vector<uint8_t> SimModel::Read(uint8_t subCode, uint8_t index) const {
    const SimState& s = state_;
    std::vector<uint8_t> r(13, 0);
    r[0] = kMarker;
    r[1] = static_cast<uint8_t>(options_.deviceId);
    r[2] = kRead;
    r[3] = subCode;
    r[12] = kMarker;
    const bool inRange = index < 16;
    switch (subCode) {
        case 0x00:
            // 1 means ready and 0 busy.
            r[4] = BusyLocked() ? 0 : 1;
            r[5] = static_cast<uint8_t>(s.resolution);
            // Two inputs share a byte, the first in the low half: inputs 2 and 5 give 0x52.
            r[6] = static_cast<uint8_t>((s.windowInput[0] & 0x0F) | (s.windowInput[1] & 0x0F) << 4);
            r[7] = static_cast<uint8_t>((s.windowInput[2] & 0x0F) | (s.windowInput[3] & 0x0F) << 4);
            r[8] = static_cast<uint8_t>((s.transitionTime & 0x07) << 5);
            // Bit 0 is out4Mode and the effect sits above it: effect 3 with out4Mode 1 gives 7.
            r[9] = static_cast<uint8_t>((s.out4Mode & 1) | (s.transitionEffect & 0x7F) << 1);
            r[10] = static_cast<uint8_t>(s.appMode);
            // From bit 0 up: language, switching mode, PIP, two bits of memory, two bits of
            // window. Language 1, switching mode 1, no PIP, memory 2 and window 3 give 1 + 2 + 16
            // + 96 = 0x73.
            r[11] = static_cast<uint8_t>((s.language ? 1 : 0) | (s.switchMode & 1) << 1 |
                                         (s.pipEnabled & 1) << 2 | (s.presetIndex & 3) << 3 |
                                         (s.windowIndex & 3) << 5);
            break;
        case 0x01:
            PutBe16(r, 8, s.version);
            break;
        case 0x06:
        case 0x07: {
            // k = 0 carries the layer's input window, k = 1 its output window.
            int preset = index / 2;
            int output = index % 2;
            if (preset > 3)
                break;
            // Index 5 is memory 2 with its output window, so sub code 0x07 reads slot 9.
            int i = preset * 4 + (subCode == 0x06 ? 0 : 1);
            const SimRect& rect = output ? s.outputWindow[i] : s.inputWindow[i];
            PutRect(r, rect);
            // Must follow PutRect, which writes the start's plain high byte here. The two flags
            // take the top bits and leave 14 for the start: 1312 is 0x0520, so an output window
            // with layer order 1 gives 0xC5.
            r[4] = static_cast<uint8_t>(output << 7 | (s.layerOrder & 1) << 6 |
                                        ((rect.hStart >> 8) & 0x3F));
            break;
        }
        case 0x08:
            r[4] = static_cast<uint8_t>(s.brightness);
            r[5] = static_cast<uint8_t>(s.contrast);
            r[6] = static_cast<uint8_t>(s.colour);
            r[7] = static_cast<uint8_t>(s.outputBrightness);
            break;
        case 0x09:
            if (inRange)
                PutRect(r, s.inputWindow[index]);
            break;
        case 0x0A:
            if (!inRange)
                break;
            PutRect(r, s.outputWindow[index]);
            // Replaces the high byte from PutRect: three bits of vStart below, five of layer order
            // above. Start 728 (0x02D8) with order 3 gives 0x1A, and a start above 2047 loses its
            // upper bits.
            r[8] = static_cast<uint8_t>(((s.outputWindow[index].vStart >> 8) & 0x07) |
                                        (s.layerOrder & 0x1F) << 3);
            break;
        case 0x0B:
            PutBe16(r, 4, s.ledTotalWidth);
            PutBe16(r, 6, s.ledTotalHeight);
            break;
        case 0x0C:
            if (inRange)
                PutRect(r, s.unitArea[index]);
            break;
        case 0x0D:
            PutBorder(r, index, index < 4 ? &s.windowBorder[index] : nullptr);
            break;
        case 0x0E:
            PutBorder(r, index, index < 2 ? &s.layerBorder[index] : nullptr);
            break;
        default:
            return {};
    }
    return r;
}

void SimModel::Log(const SimFrame& f) const {
    timeval now{};
    gettimeofday(&now, nullptr);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // The longest line fits: 15 characters of time and "rx", 39 for thirteen bytes and 18 for the
    // ignored note make 72.
    char line[80];
    int n = std::snprintf(line, sizeof line, "%02d:%02d:%02d.%03d rx", local.tm_hour, local.tm_min,
                          local.tm_sec, static_cast<int>(now.tv_usec / 1000));
    for (uint8_t byte : f) n += std::snprintf(line + n, sizeof line - n, " %02x", byte);
    if (f[1] != static_cast<uint8_t>(options_.deviceId)) {
        std::snprintf(line + n, sizeof line - n, " (id %d, ignored)", f[1]);
    }
    std::printf("%s\n", line);
    // Shows each frame as it arrives even when the output is a pipe.
    std::fflush(stdout);
}

SimState SimModel::State() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

// Replaces the whole state as given, with no range checks and no new layout. Commands handled
// since the caller's State call are overwritten.
void SimModel::SetState(const SimState& state) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = state;
}

SimOptions SimModel::Options() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return options_;
}

// Takes effect from the next frame. Options that describe the initial state change nothing until a
// reset command builds the defaults again.
void SimModel::SetOptions(const SimOptions& options) {
    std::lock_guard<std::mutex> lock(mutex_);
    options_ = options;
}

std::vector<SimFrame> SimModel::Received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {received_.begin(), received_.end()};
}

// The count restarts too, so a later WaitReceived counts from here.
void SimModel::ClearReceived() {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.clear();
    receivedCount_ = 0;
}

// Counts frames since the last clear, including those already received, so it may return at once.
// The wait releases the mutex, which lets Handle run and wake it; false means the time ran out
// first.
bool SimModel::WaitReceived(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return receivedChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                     [&] { return receivedCount_ >= count; });
}

bool SimModel::Busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return BusyLocked();
}
