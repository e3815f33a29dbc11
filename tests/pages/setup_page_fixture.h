#pragma once

// A setup page under test: a settings file in a scratch folder, the link made from it, the
// simulator on loopback TCP, the fast clock, and the message boxes the page shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connect.h"
#include "escape_on_show.h"
#include "fake_clock.h"
#include "message_box.h"
#include "processor_link.h"
#include "progress.h"
#include "screenshot_dir.h"
#include "sent_frames.h"
#include "simulator.h"
#include "ui_thread_frames.h"

using Frame = std::array<uint8_t, 13>;

template <class Page>
class SetupPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settingsPath = dir.filePath(QStringLiteral("Rudoriza.ini")).toStdString();
        SetMessageSink([this](const MessageRecord& message) { messages.push_back(message); });
        SetQuestionSink([this](const MessageRecord& question) {
            questions.push_back(question);
            return answer;
        });
    }

    void TearDown() override {
        AllowFramesFromAnyThread();
        clock.clock.Release();  // a case that failed while holding a worker
        page.reset();
        if (link) {
            link->connected = 0;
            CloseTransport(*link);
        }
        theLink = nullptr;
        SetMessageSink(nullptr);
        SetQuestionSink(nullptr);
    }

    // A processor started with `options`, its state then `adjust`ed, listening on loopback.
    void StartSimulator(SimOptions options = {},
                        const std::function<void(SimState&)>& adjust = {}) {
        sim = std::make_unique<Simulator>(options);
        if (adjust) {
            SimState state = sim->State();
            adjust(state);
            sim->SetState(state);
        }
        simPort = sim->ListenTcp();
        ASSERT_GT(simPort, 0);
        sentBefore = sent.Count();
    }

    // The program's start: the link created from the settings file.
    void CreateLink() {
        if (link) {
            CloseTransport(*link);
        }
        link.reset(CreateProcessorLink(settingsPath));
        theLink = link.get();
    }

    // Connects the link to the simulator over TCP as device 1.
    void ConnectLink() {
        AllowFramesFromAnyThread();  // the test's own set-up, not the page
        link->transportKind = TransportKind::kTcp;
        link->deviceId = 1;
        link->tcp.ipAddress = 0x7F000001;
        link->tcp.tcpPort = simPort;
        ASSERT_EQ(Connect(*link), 1);
    }

    void OpenPage() {
        FailFramesFromThisThread();
        page = std::make_unique<Page>(nullptr);
    }

    // Every frame the processor received since ClearFrames, once all that the link sent have
    // arrived.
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

    // Forgets the frames received so far, once those on their way have arrived.
    void ClearFrames() {
        Frames();
        sim->ClearReceived();
        sentBefore = sent.Count();
    }

    // A frame to device 1 with bytes 2 onward as given.
    static Frame Command(const std::vector<uint8_t>& bytes) {
        Frame frame{0x90, 0x01};
        for (size_t i = 0; i < bytes.size(); ++i) {
            frame[2 + i] = bytes[i];
        }
        frame[12] = 0x90;
        return frame;
    }
    static Frame Command(uint8_t code, uint8_t b3 = 0, uint8_t b4 = 0) {
        return Command(std::vector<uint8_t>{code, b3, b4});
    }

    template <class T>
    T* Child(const QString& name) {
        T* child = page->template findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }

    // Shows the page and saves it as screenshots/<name>.png under the build folder.
    void SaveScreenshot(const QString& name) {
        page->show();
        QApplication::processEvents();
        ExpectStoredScreenshot(page->grab().toImage(), name);
    }

    ScopedFakeClock clock;
    SentFrames sent;
    size_t sentBefore = 0;  // frames sent before the last ClearFrames
    QTemporaryDir dir;
    std::string settingsPath;
    std::unique_ptr<Simulator> sim;
    int simPort = 0;
    std::unique_ptr<ProcessorLink> link;
    std::unique_ptr<Page> page;
    std::vector<MessageRecord> messages;
    std::vector<MessageRecord> questions;  // asked to confirm, answered with `answer`
    bool answer = true;
};
