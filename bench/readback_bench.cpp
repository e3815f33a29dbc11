// Times FullReadback in every App. Mode against the simulator on loopback and compares the
// wall time with the protocol's minimum: the requests of the mode's read sequence, each
// followed by the fixed 200 ms pause. The count comes from the protocol, not from the code
// under test, and the requests the simulator actually received are reported beside it: a
// needless extra read misses the goal.

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "clock.h"
#include "connect.h"
#include "frame.h"
#include "processor_link.h"
#include "readback.h"
#include "simulator.h"

namespace {

constexpr double kGoal = 1.02;

// The real clock, counting the reply polls: a poll means a reply was not there at once.
class CountingClock : public Clock {
public:
    void Sleep(std::chrono::milliseconds duration) override {
        if (duration.count() == kReplyPollMs) {
            ++polls_;
        }
        std::this_thread::sleep_for(duration);
    }
    void Reset() { polls_ = 0; }
    int polls() const { return polls_; }

private:
    std::atomic<int> polls_{0};
};

struct Scenario {
    const char* name;
    int appMode;
    int pip;
    int requests;  // of the read sequence: status and picture, then what the mode reads
};

const Scenario kScenarios[] = {
    {"App.M1(Switcher)", 0, 0, 4},      // + input and output window
    {"App.M1(Switcher) PIP", 0, 1, 7},  // + four layer windows, layer border
    {"App.M2(2 Mosaic)", 1, 0, 6},      // + window pair, LED total, unit area
    {"App.M3(3 Mosaic)", 2, 0, 6},     {"App.M4(4 Mosaic)", 3, 0, 6},
    {"App.M5(4 Images)", 4, 0, 7},  // + window border, four output windows
    {"App.M6(3 Images)", 5, 0, 6},  // + window border, three output windows
};

}  // namespace

int main(int argc, char** argv) {
    int repeat = 3;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: vuz460-bench-readback [--repeat N]\n");
            return 1;
        }
    }
    CountingClock clock;
    SetClock(&clock);
    std::printf(
        "FullReadback against vuz460-sim on 127.0.0.1, %d run%s per mode\n"
        "goal: wall time at most %.2f x (protocol requests x %d ms), and no request "
        "beyond the protocol\n\n",
        repeat, repeat == 1 ? "" : "s", kGoal, kFramePauseMs);
    std::printf("%-22s %8s %6s %11s %11s %7s %6s\n", "mode", "protocol", "sent", "minimum ms",
                "wall ms", "ratio", "polls");
    bool allMet = true;
    for (const Scenario& scenario : kScenarios) {
        SimOptions options;
        options.appMode = scenario.appMode;
        options.pip = scenario.pip;
        Simulator sim(options);
        int port = sim.ListenTcp();
        ProcessorLink link;
        link.deviceId = options.deviceId;
        link.tcp.ipAddress = INADDR_LOOPBACK;
        link.tcp.tcpPort = port;
        if (port <= 0 || !OpenTransport(link)) {
            std::fprintf(stderr, "cannot reach the simulator\n");
            return 2;
        }
        double worst = 0;
        for (int run = 0; run < repeat; ++run) {
            clock.Reset();
            sim.ClearReceived();
            auto start = std::chrono::steady_clock::now();
            int ok = FullReadback(link);
            double wall =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            const int sent = static_cast<int>(sim.ReceivedFrames().size());
            double minimum = scenario.requests * double(kFramePauseMs);
            double ratio = wall / minimum;
            worst = std::max(worst, ratio);
            std::printf("%-22s %8d %6d %11.0f %11.1f %7.4f %6d%s%s\n",
                        run == 0 ? scenario.name : "", scenario.requests, sent, minimum, wall,
                        ratio, clock.polls(), ok ? "" : "  (read-back failed)",
                        sent == scenario.requests ? "" : "  (requests beyond the protocol)");
            allMet = allMet && ok && sent == scenario.requests;
        }
        allMet = allMet && worst <= kGoal;
        CloseTransport(link);
    }
    SetClock(nullptr);
    std::printf("\n%s\n", allMet ? "goal met" : "goal missed");
    return allMet ? 0 : 1;
}
