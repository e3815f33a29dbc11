#pragma once

// What every GUI test against the processor shares: the simulator on loopback TCP, the fast
// clock, the frames the link sent and the processor received, the UI-thread frame guard, the
// message boxes and questions the program shows, the progress texts it shows, and the
// comparison with the stored screenshots.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <thread>
#include <vector>

#include "connect.h"
#include "fake_clock.h"
#include "frame_thread_guard.h"
#include "message_box.h"
#include "processor_link.h"
#include "progress.h"
#include "readback.h"
#include "screenshot_dir.h"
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

// The child of `parent` with the object name `name`; a missing one fails the test.
template <typename T>
T* Child(QObject* parent, const QString& name) {
    T* child = parent->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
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

class SimGuiTest : public ::testing::Test {
protected:
    // The sinks and the watcher stay for the whole case, also across a TearDown and a fresh
    // start within it.
    SimGuiTest() {
        SetMessageSink([this](const MessageRecord& message) { messages.push_back(message); });
        SetQuestionSink([this](const MessageRecord& question) {
            questions.push_back(question);
            return answer;
        });
        QCoreApplication::instance()->installEventFilter(&watcher);
    }
    ~SimGuiTest() override {
        QCoreApplication::instance()->removeEventFilter(&watcher);
        SetMessageSink(nullptr);
        SetQuestionSink(nullptr);
    }

    void TearDown() override {
        AllowFramesFromAnyThread();
        clock.clock.Release();  // a case that failed while holding a worker
        ClosePage();
        if (link) {
            CloseTransport(*link);
            if (theLink == link.get()) {
                theLink = nullptr;
            }
            link.reset();
        }
        sim.reset();
    }

    // Closes what the case opened on the link (a page, the main window) before the link goes.
    virtual void ClosePage() {}

    // A processor started with `options`, its state then `adjust`ed, listening on loopback.
    void StartSimulator(SimOptions options = {},
                        const std::function<void(SimState&)>& adjust = {}) {
        sim = std::make_unique<Simulator>(options);
        if (adjust) {
            EditSim(adjust);
        }
        simPort = sim->ListenTcp();
        ASSERT_GT(simPort, 0);
        sentBefore = sent.Count();
    }

    // Connects `target` to the simulator over TCP as device 1, with the full read-back.
    void ConnectOverTcp(ProcessorLink& target) {
        AllowFramesFromAnyThread();  // the test's own set-up, not the page
        target.transportKind = TransportKind::kTcp;
        target.deviceId = 1;
        target.tcp.ipAddress = 0x7F000001;
        target.tcp.tcpPort = simPort;
        ASSERT_EQ(Connect(target), 1);
    }

    // Every frame the processor received since the last ClearFrames, once all that the link
    // sent have arrived.
    std::vector<Frame> Frames() const {
        EXPECT_TRUE(sim->WaitReceived(sent.Count() - sentBefore))
            << "sent frames that never reached the processor";
        return sim->ReceivedFrames();
    }

    // The commands among them (read requests left out).
    std::vector<Frame> Commands() const {
        std::vector<Frame> commands;
        for (const Frame& frame : Frames()) {
            if (frame[2] != 0xFE) {
                commands.push_back(frame);
            }
        }
        return commands;
    }

    // Forgets the frames received so far. The frames already sent are let in first: one still
    // on its way would otherwise count for the next step.
    void ClearFrames() {
        Frames();
        sim->ClearReceived();
        sentBefore = sent.Count();
    }

    // Forgets the frames, waits, boxes and progress texts seen so far.
    void ClearSeen() {
        ClearFrames();
        clock.clock.Clear();
        messages.clear();
        questions.clear();
        watcher.shown.clear();
    }

    // The waits asked for beyond the frame pauses (200 ms) and reply polls (300 ms).
    std::vector<int> LongWaits() const {
        std::vector<int> waits;
        for (int ms : clock.clock.Requests()) {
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

    // Shows `widget` and compares it with docs/screenshots/<name>.png.
    static void ExpectScreenshot(QWidget* widget, const QString& name) {
        widget->show();
        QApplication::processEvents();
        ExpectStoredScreenshot(widget->grab().toImage(), name);
    }

    ScopedFakeClock clock;
    SentFrames sent;
    size_t sentBefore = 0;  // frames sent before the last ClearFrames
    std::unique_ptr<Simulator> sim;
    int simPort = 0;
    std::unique_ptr<ProcessorLink> link;  // the test's own; the main window makes its own
    std::vector<MessageRecord> messages;
    std::vector<MessageRecord> questions;  // asked to confirm, answered with `answer`
    bool answer = true;
    ProgressWatcher watcher;
};
