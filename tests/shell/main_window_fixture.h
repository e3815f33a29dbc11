#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "connect.h"
#include "fake_clock.h"
#include "main_window.h"
#include "message_box.h"
#include "processor_link.h"
#include "progress.h"
#include "round_button.h"
#include "send_click.h"
#include "simulator.h"
#include "trace_capture.h"
#include "ui_thread_frames.h"

// Records what the program shows on its own: every progress dialog (with its text at the
// moment it appears and whether its owner was visible) and every modal page, which it closes.
class ScreenWatch : public QObject {
public:
    struct ProgressShown {
        QString text;
        bool ownerVisible;
        QPoint centre;  // on the screen, when it closed
    };

    ScreenWatch() {
        qApp->installEventFilter(this);
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [this] { ClosePages(); });
        closer.start();
    }
    ~ScreenWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* progress = qobject_cast<CProgress*>(object)) {
                const QWidget* owner = progress->parentWidget();
                progresses.push_back({progress->ShownTextForTest(),
                                      owner != nullptr && owner->isVisible(), QPoint()});
                if (escapeProgress) {
                    QTimer::singleShot(0, progress, [progress] {
                        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                        QApplication::sendEvent(progress, &escape);
                    });
                }
            }
        }
        if (event->type() == QEvent::Hide && !progresses.empty()) {
            // Placed by then: a dialog finds its place only after the show event.
            if (auto* progress = qobject_cast<CProgress*>(object)) {
                progresses.back().centre = progress->geometry().center();
            }
        }
        return false;
    }

    void Clear() {
        pages.clear();
        progresses.clear();
    }

    // The operator presses Escape as soon as a progress dialog appears.
    bool escapeProgress = false;
    // Runs on the page just opened, before it is closed.
    std::function<void(QWidget*)> onPage;
    std::vector<std::string> pages;
    std::vector<ProgressShown> progresses;

private:
    void ClosePages() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || qobject_cast<CProgress*>(modal) != nullptr) {
            return;
        }
        pages.push_back(modal->metaObject()->className());
        if (onPage) {
            onPage(modal);
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
    }

    QTimer closer;
};

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        SetMessageSink([this](const MessageRecord& record) { messages.push_back(record); });
        char pattern[] = "/tmp/vuz460-shell-XXXXXX";
        folder = mkdtemp(pattern);
        settingsPath = folder + "/Rudoriza.ini";
    }

    void TearDown() override {
        AllowFramesFromAnyThread();
        fakeClock.clock.Release();  // a case that failed while holding a worker
        window.reset();
        if (theLink != nullptr) {
            CloseTransport(*theLink);
            delete theLink;
            theLink = nullptr;
        }
        SetMessageSink(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Between the cases of a table: a fresh start with nothing recorded.
    void Restart() {
        TearDown();
        messages.clear();
        screen.Clear();
        fakeClock.clock.Clear();
        SetUp();
    }

    // A simulator on loopback, with the processor's own language.
    void StartSimulator(int language = 0, int appMode = 0) {
        SimOptions options;
        options.language = language;
        options.appMode = appMode;
        simulator = std::make_unique<Simulator>(options);
        port = simulator->ListenTcp();
        ASSERT_GT(port, 0);
    }

    void WriteSettings(int connectFlag, int lauFlag) {
        std::ofstream file(settingsPath);
        file << "[CONNECT]\nSerialTcp=0\nIP=127.0.0.1\nPort=" << port
             << "\nConnectFlag=" << connectFlag << "\nDeviceID=1\nLauFlag=" << lauFlag << "\n";
    }

    // Lets queued work run until `done` holds, for at most `timeoutMs` of real time.
    static bool ProcessUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < timeoutMs) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return done();
    }

    void Open() {
        FailFramesFromThisThread();
        window = std::make_unique<CCVUZ460Dlg>(nullptr, settingsPath);
    }

    template <typename T = QWidget>
    T* Child(const char* name) {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    CRoundButton* ConnectButton() { return Child<CRoundButton>("connectButton"); }
    QString LabelText(const char* name) { return Child<QLabel>(name)->text(); }

    static void Click(QWidget* widget) { SendClick(widget); }

    ScopedFakeClock fakeClock;
    TraceCapture trace;
    ScreenWatch screen;
    std::unique_ptr<Simulator> simulator;
    int port = 0;
    std::string folder;
    std::string settingsPath;
    std::vector<MessageRecord> messages;
    std::unique_ptr<CCVUZ460Dlg> window;
};
