#pragma once

// A mode page under test: the simulator on loopback TCP, a connected link with the full
// read-back done, the fast clock, and the message boxes and progress texts the page shows.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "readback.h"
#include "round_button.h"
#include "sim_gui_test.h"

class PageFixture : public SimGuiTest {
protected:
    // Starts the simulator with `options`, lets `prepare` adjust its state, connects.
    void ConnectSim(SimOptions options = {}, const std::function<void(SimState&)>& prepare = {}) {
        StartSimulator(options, prepare);
        link.reset(CreateProcessorLink(::testing::TempDir() + "no-such-dir/Rudoriza.ini"));
        ConnectOverTcp(*link);
        theLink = link.get();
        FailFramesFromThisThread();
    }

    // The processor hangs up and a probe finds the link gone; what it took is forgotten.
    void LoseLink() {
        SimOptions dropping = sim->Options();
        dropping.dropAfterFrames = 0;
        sim->SetOptions(dropping);
        // The probe that finds the link gone is a device exchange: off the UI thread.
        std::thread([this] { ReadyProbe(*link); }).join();
        ASSERT_EQ(link->connected, 0);
        sim->ClearReceived();
        sentBefore = sent.Count();
        messages.clear();
        watcher.shown.clear();
    }

    // The processor answers that it is working (a VGA adjustment runs) for the rest of the
    // case; what it took to start is forgotten.
    void MakeWorking() {
        SimOptions working = sim->Options();
        working.busyMs = 600000;
        sim->SetOptions(working);
        sim->HandleFrame(MakeFrame({0x17}));
        ClearSeen();
    }
};
