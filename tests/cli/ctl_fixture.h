#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ctl.h"
#include "fake_clock.h"
#include "frame.h"
#include "simulator.h"

struct CtlResult {
    int status;
    std::string out;
    std::string err;
};

inline CtlResult RunTool(std::vector<std::string> args, bool countdown = false) {
    args.insert(args.begin(), "vuz460ctl");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    int status = RunCtl(static_cast<int>(args.size()), argv.data(), out, err, countdown);
    return {status, out.str(), err.str()};
}

// A simulator on loopback and on a pseudo-terminal, and the tool run against it under the
// fake clock.
class CtlTest : public testing::Test {
protected:
    void SetUp() override {
        port_ = sim_.ListenTcp();
        ASSERT_GT(port_, 0);
    }

    std::vector<std::string> Tcp() {
        return {"--tcp", "127.0.0.1:" + std::to_string(port_), "--id", "1"};
    }

    std::vector<std::string> Serial() {
        if (ptyPath_.empty())
            ptyPath_ = sim_.OpenPty();
        return {"--serial", ptyPath_, "--id", "1"};
    }

    CtlResult Run(std::vector<std::string> transport, const std::vector<std::string>& args) {
        transport.insert(transport.end(), args.begin(), args.end());
        return Tool(transport);
    }

    // Runs the tool and waits until the simulator has taken every frame it sent: each frame
    // is followed by exactly one 200 ms pause, and the simulator reads its end on a thread of
    // its own.
    CtlResult Tool(const std::vector<std::string>& args) {
        clock_.clock.Clear();
        sim_.ClearReceived();
        CtlResult r = RunTool(args, countdown_);
        EXPECT_TRUE(sim_.WaitReceived(clock_.clock.Count(200)));
        return r;
    }

    void Prepare(const std::function<void(SimState&)>& change) {
        SimState s = sim_.State();
        change(s);
        sim_.SetState(s);
    }

    // The sleeps asked for, less the reply polls: under load a reply can miss the shortened
    // first look and be taken by a poll, which is the link's business, not the tool's.
    std::vector<int> Waits() {
        std::vector<int> waits = clock_.clock.Requests();
        std::erase(waits, 300);
        return waits;
    }

    // The command frames (not read requests) the simulator received in the last run.
    std::vector<std::array<uint8_t, 13>> CommandFrames() {
        std::vector<std::array<uint8_t, 13>> frames = sim_.ReceivedFrames();
        std::erase_if(frames, [](const auto& f) { return f[2] == 0xFE; });
        return frames;
    }

    ScopedFakeClock clock_;
    Simulator sim_;
    bool countdown_ = false;
    int port_ = -1;
    std::string ptyPath_;
};
