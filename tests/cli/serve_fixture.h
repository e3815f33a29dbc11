/*
 * Runs a CtlServer on its own thread in the test process, with a simulator standing in for the
 * processor. SetUp opens the simulator's port, a test calls Start with the settings it needs, and
 * Client then hands out connections that have already had a probe answered. The server works on
 * link_ and log_ while it runs, so TearDown stops it and joins the thread before the members go
 * away.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "ctl_serve.h"
#include "fake_clock.h"
#include "line_client.h"
#include "processor_link.h"
#include "simulator.h"

using Json = nlohmann::ordered_json;
using Frames = std::vector<std::array<uint8_t, 13>>;

// vuz460ctl serve in-process against the simulator, under a fake clock slow enough (a
// twentieth of real time) that a line can arrive while another command waits.
class ServeTest : public testing::Test {
protected:
    void SetUp() override {
        simPort_ = sim_.ListenTcp();
        ASSERT_GT(simPort_, 0);
    }

    void Start(CtlDevice::Settings settings = {}, CtlServeLimits limits = {}, bool serial = false) {
        link_.transportKind = serial ? TransportKind::kSerial : TransportKind::kTcp;
        link_.serial.comName = serial ? sim_.OpenPty() : "";
        link_.tcp.ipAddress = INADDR_LOOPBACK;
        link_.tcp.tcpPort = simPort_;
        link_.deviceId = 1;
        CtlOptions options;
        options.listenPort = 0;
        server_ = std::make_unique<CtlServer>(link_, options, log_, settings, limits);
        // Listening starts before the thread does, so port_ is set and clients can connect as soon
        // as Start returns.
        port_ = server_->Listen();
        ASSERT_GT(port_, 0);
        run_ = std::thread([this] { server_->Run(); });
    }

    void TearDown() override {
        // A test may have stopped, joined and reset the server itself; joining the thread a second
        // time would throw.
        if (server_) {
            server_->Stop();
            run_.join();
        }
    }

    // A client that has seen the link up (it probes until the processor answers).
    std::unique_ptr<LineClient> Client() {
        auto client = std::make_unique<LineClient>(port_);
        for (int i = 0; i < 100; ++i) {
            client->SendLine("probe");
            std::optional<std::string> answer = client->ReadLine();
            while (answer && answer->rfind("link ", 0) == 0) answer = client->ReadLine();
            if (answer == "ok idle") {
                return client;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the link never came up";
        return client;
    }

    Frames CommandFrames() const {
        Frames frames = sim_.ReceivedFrames();
        // Drops probes and status reads, which carry 0xFE in the third byte.
        std::erase_if(frames, [](const auto& f) { return f[2] == 0xFE; });
        return frames;
    }

    ScopedFakeClock clock_{20};
    Simulator sim_;
    int simPort_ = -1;
    ProcessorLink link_;
    std::ostringstream log_;
    std::unique_ptr<CtlServer> server_;
    std::thread run_;
    int port_ = -1;
};
