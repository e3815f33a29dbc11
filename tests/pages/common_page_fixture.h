#pragma once

// A mode page under test: the simulator on loopback TCP, a connected link with the full
// read-back done, the fast clock, and the message boxes and progress texts the page shows.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QStringList>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "connect.h"
#include "fake_clock.h"
#include "message_box.h"
#include "processor_link.h"
#include "progress.h"
#include "readback.h"
#include "round_button.h"
#include "sent_frames.h"
#include "simulator.h"
#include "ui_thread_frames.h"

using Frame = std::array<uint8_t, 13>;

// A frame to device 1 with bytes 2 onward as given.
inline Frame MakeFrame(std::initializer_list<int> bytes) {
    Frame frame{};
    frame[0] = 0x90;
    frame[1] = 1;
    size_t at = 2;
    for (int byte : bytes) {
        frame[at++] = static_cast<uint8_t>(byte);
    }
    frame[12] = 0x90;
    return frame;
}

// Records the text of every progress dialog when it is shown.
class ProgressWatcher : public QObject {
public:
    QStringList shown;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* progress = qobject_cast<CProgress*>(watched)) {
                shown << progress->ShownTextForTest();
            }
        }
        return false;
    }
};

// The fast clock, which can also act when a wait of a given length is asked for, so that a
// test can change the processor in the middle of a worker's operation.
class HookedClock : public FakeClock {
public:
    void Sleep(std::chrono::milliseconds duration) override {
        FakeClock::Sleep(duration);
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> lock(hookMutex);
            if (duration.count() == hookMs) {
                hook = std::move(afterWait);
                hookMs = -1;
            }
        }
        if (hook) {
            hook();
        }
    }

    // Runs `action` once, right after the next wait of `ms`.
    void After(int ms, std::function<void()> action) {
        std::lock_guard<std::mutex> lock(hookMutex);
        hookMs = ms;
        afterWait = std::move(action);
    }

private:
    std::mutex hookMutex;
    int hookMs = -1;
    std::function<void()> afterWait;
};

class PageFixture : public ::testing::Test {
protected:
    PageFixture() { SetClock(&clock); }
    ~PageFixture() override { SetClock(nullptr); }

    void TearDown() override {
        AllowFramesFromAnyThread();
        SetMessageSink(nullptr);
        QCoreApplication::instance()->removeEventFilter(&watcher);
        if (link) {
            CloseTransport(*link);
        }
        theLink = nullptr;
        link.reset();
        sim.reset();
    }

    // Starts the simulator with `options`, lets `prepare` adjust its state, connects.
    void ConnectSim(SimOptions options = {}, const std::function<void(SimState&)>& prepare = {}) {
        AllowFramesFromAnyThread();  // the test's own set-up, not the page
        sim = std::make_unique<Simulator>(options);
        if (prepare) {
            SimState state = sim->State();
            prepare(state);
            sim->SetState(state);
        }
        const int port = sim->ListenTcp();
        ASSERT_GT(port, 0);
        sentBefore = sent.Count();
        link.reset(CreateProcessorLink(::testing::TempDir() + "no-such-dir/Rudoriza.ini"));
        link->transportKind = TransportKind::kTcp;
        link->tcp.ipAddress = 0x7F000001;
        link->tcp.tcpPort = port;
        link->deviceId = 1;
        ASSERT_EQ(::Connect(*link), 1);
        theLink = link.get();
        SetMessageSink([this](const MessageRecord& record) { messages.push_back(record); });
        QCoreApplication::instance()->installEventFilter(&watcher);
        FailFramesFromThisThread();
    }

    // Forgets the frames, waits, boxes and progress texts seen so far. The frames already sent
    // are let in first: one still on its way would otherwise count for the next step.
    void ClearSeen() {
        Frames();
        sim->ClearReceived();
        sentBefore = sent.Count();
        clock.Clear();
        messages.clear();
        watcher.shown.clear();
    }

    // Every frame the processor received since ClearSeen, once all that the link sent have
    // arrived.
    std::vector<Frame> Frames() const {
        EXPECT_TRUE(sim->WaitReceived(sent.Count() - sentBefore))
            << "sent frames that never reached the processor";
        return sim->ReceivedFrames();
    }

    // Frames other than read requests.
    std::vector<Frame> Commands() const {
        std::vector<Frame> commands;
        for (const Frame& frame : Frames()) {
            if (frame[2] != 0xFE) {
                commands.push_back(frame);
            }
        }
        return commands;
    }

    // The waits asked for beyond the frame pauses (200 ms) and reply polls (300 ms).
    std::vector<int> LongWaits() const {
        std::vector<int> waits;
        for (int ms : clock.Requests()) {
            if (ms != 200 && ms != 300) {
                waits.push_back(ms);
            }
        }
        return waits;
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

    // The processor answers nothing, so every probe reports busy.
    void GoSilent(bool silent = true) {
        SimOptions options = sim->Options();
        options.silent = silent;
        sim->SetOptions(options);
    }

    void EditSim(const std::function<void(SimState&)>& edit) {
        SimState state = sim->State();
        edit(state);
        sim->SetState(state);
    }

    static QStringList MessageTexts(const std::vector<MessageRecord>& records) {
        QStringList texts;
        for (const MessageRecord& record : records) {
            texts << record.text;
        }
        return texts;
    }

    HookedClock clock;
    SentFrames sent;
    size_t sentBefore = 0;  // frames sent before the last ClearSeen
    std::unique_ptr<Simulator> sim;
    std::unique_ptr<ProcessorLink> link;
    std::vector<MessageRecord> messages;
    ProgressWatcher watcher;
};

template <typename T>
T* Child(QObject* parent, const QString& name) {
    T* child = parent->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}
