// FullReadback against a peer whose bytes the fuzzer chooses: whole replies to the request
// just sent or noise, cut into pieces that arrive at the pauses and polls. The record must be
// what an independent decoding of the same byte stream gives, from requests sent in the
// order of the protocol.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "clock.h"
#include "processor_link.h"
#include "readback.h"
#include "transport.h"

namespace {

// Used by the link and by the peer's replies, and expected in each request.
constexpr int kDeviceId = 1;

// Aborts by itself instead of using assert, so the check stays in builds with NDEBUG and the
// fuzzer sees a crash.
void Check(bool holds) {
    if (!holds)
        std::abort();
}

// What the peer sends at each pause or poll, from the fuzzer's bytes: a control byte with the
// top bit set brings a reply to the last request (eight bytes of its content follow, and its
// low nibble, if 1..12, cuts it, the rest arriving at the next pause); any other control byte
// brings that many bytes (up to 31) as they stand.
class Peer {
public:
    // Keeps a pointer into the input, not a copy, so the input must outlive it. The link's clock
    // and the oracle each get a Peer over the same bytes, with a position of its own.
    Peer(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    std::vector<uint8_t> Next(uint8_t lastSubCode) {
        // The rest of a cut reply goes first, even when the input is used up. The clear is needed
        // because a moved-from vector has no promised contents.
        std::vector<uint8_t> bytes = std::move(carry_);
        carry_.clear();
        if (at_ >= size_)
            return bytes;
        const uint8_t control = data_[at_++];
        if (control & 0x80) {
            std::vector<uint8_t> reply = {0x90, kDeviceId, 0xFE, lastSubCode};
            // Input that ends inside a reply is filled up with zeros, so a reply has 13 bytes:
            // four of header, eight of content and the end marker.
            for (int i = 0; i < 8; ++i) reply.push_back(at_ < size_ ? data_[at_++] : 0);
            reply.push_back(0x90);
            // 0x85 sends five bytes now and keeps eight for the next call; 0x80 and 0x8D to 0x8F
            // send the reply whole.
            const size_t cut = control & 0x0F;
            if (cut >= 1 && cut <= 12) {
                carry_.assign(reply.begin() + static_cast<long>(cut), reply.end());
                reply.resize(cut);
            }
            bytes.insert(bytes.end(), reply.begin(), reply.end());
        } else {
            // Bits 5 and 6 are ignored, so 0x23 and 0x43 both bring three bytes; 0x20 brings none,
            // a pause in which the peer is silent.
            for (int i = 0; i < (control & 0x1F) && at_ < size_; ++i) bytes.push_back(data_[at_++]);
        }
        return bytes;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    std::vector<uint8_t> carry_;
};

using Request = std::pair<uint8_t, uint8_t>;  // sub-code, index

// The link's transport: requests are taken apart, and the peer's bytes queue up until read.
class FuzzTransport : public Transport {
public:
    // Aborts unless the request is one whole 13-byte frame. Only the sub-code and the index are
    // kept, to be compared with the oracle's list.
    int Write(const uint8_t* bytes, int count) override {
        Check(count == 13 && bytes[0] == 0x90 && bytes[1] == kDeviceId && bytes[2] == 0xFE &&
              bytes[12] == 0x90);
        requests.emplace_back(bytes[3], bytes[4]);
        return count;
    }
    int ReadQueued(uint8_t* buffer, int maxBytes) override {
        int n = 0;
        for (; n < maxBytes && !queued.empty(); ++n) {
            buffer[n] = queued.front();
            queued.pop_front();
        }
        return n;
    }
    // Drops only what has arrived. The tail of a cut reply is still held by the Peer and comes in
    // ahead of the next bytes, as a late answer would.
    bool DiscardQueued() override {
        queued.clear();
        return true;
    }
    void Close() override {}
    bool HungUp() const override { return false; }

    std::vector<Request> requests;
    std::deque<uint8_t> queued;
};

// The clock of the link under test: at each pause or poll the peer's next bytes arrive.
class WireClock : public Clock {
public:
    WireClock(FuzzTransport& wire, Peer peer) : wire_(wire), peer_(std::move(peer)) {}
    // No time passes: each sleep, whatever its length, is one step of the peer. The link must
    // therefore sleep as often as the oracle calls Arrive, or the two read different bytes from
    // there on.
    void Sleep(std::chrono::milliseconds) override {
        // Before the first request there is no sub-code to answer, so 0 stands in.
        const auto& requests = wire_.requests;
        for (uint8_t byte : peer_.Next(requests.empty() ? 0 : requests.back().first))
            wire_.queued.push_back(byte);
    }

private:
    // Refers to the transport that the link owns, so the link has to outlive the clock.
    FuzzTransport& wire_;
    Peer peer_;
};

// --- The independent decoding --------------------------------------------------------------

struct Rect {
    int width = 0, height = 0, hStart = 0, vStart = 0;
};
struct Border {
    int enabled = 0, red = 0, green = 0, blue = 0, width = 0;
};
// Starts as zeros. Fields that no reply sets are compared too, so an untouched field of the link
// has to be zero as well.
struct State {
    int switchMode = 0, language = 0, out4Mode = 0, windowIndex = 0, pipEnabled = 0;
    int presetIndex = 0, brightness = 0, layerOrder = 0, transitionTime = 0;
    int transitionEffect = 0, colour = 0, contrast = 0, resolution = 0, appMode = 0;
    int outputBrightness = 0, ledTotalWidth = 0, ledTotalHeight = 0;
    int windowInput[4] = {}, windowLayer[4] = {};
    int canvas[4] = {};  // input width, input height, output width, output height
    Rect unitArea, inputWindow[16], outputWindow[16];
    Border windowBorder[4], layerBorder[2];
};

// Indexed by the resolution code, 0 to 12. Code 4 has no canvas; Status skips it, so its -1 never
// gets into the record.
const int kCanvas[13][4] = {
    {1104, 800, 1104, 800},   {2000, 1112, 1520, 1472}, {1360, 1056, 1360, 1056},
    {2000, 1232, 2000, 1232}, {-1, -1, -1, -1},         {2000, 1112, 2000, 1112},
    {2000, 1112, 2000, 1112}, {2000, 1112, 2640, 848},  {2000, 1112, 2960, 832},
    {2000, 1112, 3152, 752},  {2000, 1112, 3680, 632},  {1280, 1632, 1280, 1632},
    {2000, 1112, 1680, 1376},
};
// Indexed by layerOrder; digit i is the value for windowLayer[i], so order 3, "2013", gives 2, 0,
// 1, 3.
const char* const kFourImages[24] = {
    "0123", "1023", "0213", "2013", "1203", "2103", "0132", "1032", "0312", "3012", "3102", "1302",
    "0321", "3021", "0231", "2031", "2301", "3201", "3210", "2310", "3120", "1320", "1230", "2130"};
// Each entry ends in 3 for the slot that three images leave over, so the loop over four digits
// fits both tables.
const char* const kThreeImages[6] = {"2103", "2013", "1203", "1023", "0123", "0213"};

// Does the read-back a second time with its own tables, queue and Peer, sharing no decoding with
// the link. Afterwards `s` and `requests` hold what the link must have arrived at.
class Oracle {
public:
    explicit Oracle(Peer peer) : peer_(std::move(peer)) {}

    // Gives 0 when the status, the picture or one of the four layer reads fails. A failure in the
    // later window, border or LED reads still gives 1. What was decoded before a failure stays in
    // `s`, and the link has to keep it too.
    int FullReadback() {
        uint8_t r[13];
        if (!Read(0x00, 0, r))
            return 0;
        Status(r);
        if (!Read(0x08, 0, r))
            return 0;
        s.brightness = r[4], s.contrast = r[5], s.colour = r[6], s.outputBrightness = r[7];
        if (s.appMode == 0 && s.pipEnabled == 1) {
            // Two layer entries per memory: presetIndex 3 asks for 6 and 7.
            const auto p = static_cast<uint8_t>(s.presetIndex * 2);
            const auto q = static_cast<uint8_t>(p + 1);
            const Request layers[4] = {{0x06, p}, {0x06, q}, {0x07, p}, {0x07, q}};
            for (const Request& layer : layers) {
                if (!Read(layer.first, layer.second, r))
                    return 0;
                // r[4] is shared: bit 7 picks the output window, bit 6 is the layer, and the low
                // six bits are the high part of hStart. With 0xC1 and r[5] = 0x10 it is the output
                // window, layer 1, hStart 272. The last of the four replies decides which layer
                // border is read next.
                s.layerOrder = s.windowIndex = (r[4] >> 6) & 1;
                // The slot comes from the sub-code: 0x06 fills slot 0 of the memory and 0x07 slot
                // 1.
                Rect& rect = (r[4] & 0x80 ? s.outputWindow
                                          : s.inputWindow)[s.presetIndex * 4 + layer.first - 6];
                rect = {Be(r + 6), Be(r + 10), (r[4] & 0x3F) * 256 + r[5], Be(r + 8)};
            }
            // The reply names the border it carries, which need not be the one asked for; a number
            // beyond the array is dropped.
            if (Read(0x0E, s.windowIndex, r) && r[4] < 2)
                Set(s.layerBorder[r[4]], r);
        } else if (s.appMode == 0) {
            // This overrides the memory and slot of the status reply before WindowPair computes
            // its index from them.
            s.windowIndex = s.presetIndex = 0;
            WindowPair();
        } else if (s.appMode >= 1 && s.appMode <= 3) {
            WindowPair();
            const int index = s.presetIndex * 4 + s.windowIndex;
            // The unit area is asked for only after a good LED total; an extra request would
            // already break the comparison of the request lists.
            if (Read(0x0B, index, r)) {
                s.ledTotalWidth = Be(r + 4), s.ledTotalHeight = Be(r + 6);
                if (Read(0x0C, index, r))
                    s.unitArea = {Be(r + 6), Be(r + 10), Be(r + 4), Be(r + 8)};
            }
        } else if (s.appMode >= 4 && s.appMode <= 5) {
            if (Read(0x0D, s.windowIndex, r) && r[4] < 4)
                Set(s.windowBorder[r[4]], r);
            // App. Mode 5 has three slots and 4 has four. windowIndex is set before the read, so
            // after a failure it stays at the slot that failed.
            for (int slot = 0; slot < (s.appMode == 5 ? 3 : 4); ++slot) {
                s.windowIndex = slot;
                if (!Read(0x0A, s.presetIndex * 4 + slot, r))
                    break;
                OutputWindow(r);
            }
        }
        return 1;
    }

    State s;
    std::vector<Request> requests;

private:
    // High byte first: 0x07, 0x80 is 1920.
    static int Be(const uint8_t* r) { return r[0] << 8 | r[1]; }
    static void Set(Border& b, const uint8_t* r) { b = {r[5], r[6], r[7], r[8], r[9]}; }

    void Status(const uint8_t* r) {
        s.resolution = r[5];
        // Two inputs per byte, the low half first: 0x31 means input 1 for slot 0 and input 3 for
        // slot 1.
        s.windowInput[0] = r[6] & 15, s.windowInput[1] = r[6] >> 4;
        s.windowInput[2] = r[7] & 15, s.windowInput[3] = r[7] >> 4;
        s.transitionTime = r[8] >> 5;
        s.out4Mode = r[9] & 1, s.transitionEffect = r[9] >> 1;
        s.appMode = r[10];
        // r[11] carries five fields: 0x2C has PIP on, presetIndex 1 and windowIndex 1, with
        // language and switchMode 0. The two-bit masks keep presetIndex * 4 + windowIndex within
        // 0..15, the size of the window arrays.
        s.language = r[11] & 1, s.switchMode = r[11] >> 1 & 1, s.pipEnabled = r[11] >> 2 & 1;
        s.presetIndex = r[11] >> 3 & 3, s.windowIndex = r[11] >> 5 & 3;
        // Any other code leaves the canvas at its zeros.
        if (s.resolution < 13 && s.resolution != 4)
            std::memcpy(s.canvas, kCanvas[s.resolution], sizeof s.canvas);
    }

    // The output window is asked for only when the input window was read, so one failure costs one
    // request here.
    void WindowPair() {
        uint8_t r[13];
        const int index = s.presetIndex * 4 + s.windowIndex;
        if (!Read(0x09, index, r))
            return;
        s.inputWindow[index] = {Be(r + 6), Be(r + 10), Be(r + 4), Be(r + 8)};
        if (Read(0x0A, index, r))
            OutputWindow(r);
    }

    void OutputWindow(const uint8_t* r) {
        // r[8] is shared: the low three bits are the high part of vStart, the upper five the layer
        // order. With 0x1A and r[9] = 4, vStart is 516 and layerOrder 3.
        s.outputWindow[s.presetIndex * 4 + s.windowIndex] = {Be(r + 6), Be(r + 10), Be(r + 4),
                                                             (r[8] & 7) * 256 + r[9]};
        s.layerOrder = r[8] >> 3;
        // Five bits reach 31, beyond both tables. Such a code, or another App. Mode, gives no
        // order, and windowLayer keeps its values.
        const char* order = s.appMode == 4 && s.layerOrder < 24  ? kFourImages[s.layerOrder]
                            : s.appMode == 5 && s.layerOrder < 6 ? kThreeImages[s.layerOrder]
                                                                 : nullptr;
        for (int i = 0; order && i < 4; ++i) s.windowLayer[i] = order[i] - '0';
    }

    // The wire as the protocol has it: queued bytes are dropped before the request, the
    // reply gathered over at most ten polls, and accepted with its marker and sub-code.
    bool Read(int subCode, int index, uint8_t r[13]) {
        queue_.clear();
        requests.emplace_back(subCode, static_cast<uint8_t>(index));
        // Stands for the pause after sending; it follows the clearing of the queue, so these bytes
        // count for this request.
        Arrive(subCode);
        std::memset(r, 0, 13);
        int gathered = 0;
        for (int poll = 0;;) {
            while (gathered < 13 && !queue_.empty()) {
                r[gathered++] = queue_.front();
                queue_.pop_front();
            }
            // Only the marker and the sub-code are tested, so noise that has these two right is
            // accepted as a reply.
            if (gathered == 13)
                return r[0] == 0x90 && r[3] == subCode;
            Arrive(subCode);
            // The bytes that come with the tenth poll are not looked at; the next Read clears
            // them. A failed read by timeout thus takes eleven steps of the peer.
            if (++poll == 10)
                return false;
        }
    }

    void Arrive(int subCode) {
        for (uint8_t byte : peer_.Next(static_cast<uint8_t>(subCode))) queue_.push_back(byte);
    }

    Peer peer_;
    std::deque<uint8_t> queue_;
};

bool Same(const Rect& a, const WindowRect& b) {
    return a.width == b.width && a.height == b.height && a.hStart == b.hStart &&
           a.vStart == b.vStart;
}

bool Same(const Border& a, const BorderSetting& b) {
    return a.enabled == b.enabled && a.red == b.red && a.green == b.green && a.blue == b.blue &&
           a.width == b.width;
}

// Compares the whole record and not only what was read, so a stray write to some other field
// aborts as well.
void CheckRecord(const State& s, const ProcessorLink& l) {
    Check(s.switchMode == l.switchMode && s.language == l.language && s.out4Mode == l.out4Mode &&
          s.windowIndex == l.windowIndex && s.pipEnabled == l.pipEnabled &&
          s.presetIndex == l.presetIndex && s.brightness == l.brightness &&
          s.layerOrder == l.layerOrder && s.transitionTime == l.transitionTime &&
          s.transitionEffect == l.transitionEffect && s.colour == l.colour &&
          s.contrast == l.contrast && s.resolution == l.resolution && s.appMode == l.appMode &&
          s.outputBrightness == l.outputBrightness && s.ledTotalWidth == l.ledTotalWidth &&
          s.ledTotalHeight == l.ledTotalHeight);
    for (int i = 0; i < 4; ++i)
        Check(s.windowInput[i] == l.windowInput[i] && s.windowLayer[i] == l.windowLayer[i] &&
              Same(s.windowBorder[i], l.windowBorder[i]));
    const int canvas[4] = {l.inputCanvasWidth, l.inputCanvasHeight, l.outputCanvasWidth,
                           l.outputCanvasHeight};
    Check(std::memcmp(s.canvas, canvas, sizeof canvas) == 0);
    Check(Same(s.unitArea, l.unitArea));
    for (int i = 0; i < 16; ++i)
        Check(Same(s.inputWindow[i], l.inputWindow[i]) &&
              Same(s.outputWindow[i], l.outputWindow[i]));
    for (int i = 0; i < 2; ++i) Check(Same(s.layerBorder[i], l.layerBorder[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProcessorLink link;
    link.deviceId = kDeviceId;
    auto owned = std::make_unique<FuzzTransport>();
    // Taken before the move, since the link owns the transport afterwards while the clock and the
    // checks still need it.
    FuzzTransport& wire = *owned;
    link.transport = std::move(owned);
    WireClock clock(wire, Peer(data, size));
    SetClock(&clock);
    const int result = FullReadback(link);
    // The clock is a local variable, so it must be taken out before this function returns.
    SetClock(nullptr);

    // A new Peer over the same input starts again at the first byte, so the oracle sees the stream
    // the link saw.
    Oracle oracle{Peer(data, size)};
    Check(oracle.FullReadback() == result);
    Check(oracle.requests == wire.requests);
    CheckRecord(oracle.s, link);
    return 0;
}
