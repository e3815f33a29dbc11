// Times FullReadback in every App. Mode against the simulator on loopback and compares the
// wall time with the protocol's minimum, the fixed 200 ms pause after each request.

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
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

// The real clock, counting what was asked of it.
class CountingClock : public Clock {
public:
    void Sleep(std::chrono::milliseconds duration) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            (duration.count() == kFramePauseMs ? pauses_ : polls_)++;
        }
        std::this_thread::sleep_for(duration);
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        pauses_ = polls_ = 0;
    }
    int pauses() const { return pauses_; }
    int polls() const { return polls_; }

private:
    std::mutex mutex_;
    int pauses_ = 0;
    int polls_ = 0;
};

struct Scenario {
    const char* name;
    int appMode;
    int pip;
};

const Scenario kScenarios[] = {
    {"App.M1(Switcher)", 0, 0}, {"App.M1(Switcher) PIP", 0, 1}, {"App.M2(2 Mosaic)", 1, 0},
    {"App.M3(3 Mosaic)", 2, 0}, {"App.M4(4 Mosaic)", 3, 0},     {"App.M5(4 Images)", 4, 0},
    {"App.M6(3 Images)", 5, 0},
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
    std::printf("FullReadback against vuz460-sim on 127.0.0.1, %d run%s per mode; goal %.2f\n\n",
                repeat, repeat == 1 ? "" : "s", kGoal);
    std::printf("%-22s %8s %11s %11s %7s %6s\n", "mode", "requests", "minimum ms", "wall ms",
                "ratio", "polls");
    bool allMet = true;
    for (const Scenario& scenario : kScenarios) {
        SimOptions options;
        options.appMode = scenario.appMode;
        options.pip = scenario.pip;
        Simulator sim(options);
        int port = sim.ListenTcp();
        ProcessorLink link;
        link.deviceId = options.deviceId;
        link.ipAddress = INADDR_LOOPBACK;
        link.tcpPort = port;
        if (port <= 0 || !OpenTransport(link)) {
            std::fprintf(stderr, "cannot reach the simulator\n");
            return 2;
        }
        double worst = 0;
        for (int run = 0; run < repeat; ++run) {
            clock.Reset();
            auto start = std::chrono::steady_clock::now();
            int ok = FullReadback(link);
            double wall =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            double minimum = clock.pauses() * double(kFramePauseMs);
            double ratio = wall / minimum;
            worst = std::max(worst, ratio);
            std::printf("%-22s %8d %11.0f %11.1f %7.4f %6d%s\n", run == 0 ? scenario.name : "",
                        clock.pauses(), minimum, wall, ratio, clock.polls(),
                        ok ? "" : "  (read-back failed)");
            allMet = allMet && ok;
        }
        allMet = allMet && worst <= kGoal;
        CloseTransport(link);
    }
    SetClock(nullptr);
    std::printf("\n%s\n", allMet ? "goal met" : "goal missed");
    return allMet ? 0 : 1;
}
