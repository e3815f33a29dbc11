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

#include "main_window.h"
#include "round_button.h"
#include "send_click.h"
#include "sim_gui_test.h"
#include "trace_capture.h"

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

// The main window started on a settings file in a scratch folder; the window makes and owns
// the link.
class MainWindowTest : public SimGuiTest {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vuz460-shell-XXXXXX";
        folder = mkdtemp(pattern);
        settingsPath = folder + "/Rudoriza.ini";
    }

    void TearDown() override {
        SimGuiTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    void ClosePage() override {
        window.reset();
        if (theLink != nullptr) {
            CloseTransport(*theLink);
            delete theLink;
            theLink = nullptr;
        }
    }

    // Between the cases of a table: a fresh start with nothing recorded.
    void Restart() {
        TearDown();
        messages.clear();
        questions.clear();
        watcher.shown.clear();
        screen.Clear();
        clock.clock.Clear();
        SetUp();
    }

    // A simulator on loopback, with the processor's own language.
    void StartSimulator(int language = 0, int appMode = 0) {
        SimOptions options;
        options.language = language;
        options.appMode = appMode;
        SimGuiTest::StartSimulator(options);
    }

    void WriteSettings(int connectFlag, int lauFlag) {
        std::ofstream file(settingsPath);
        file << "[CONNECT]\nSerialTcp=0\nIP=127.0.0.1\nPort=" << simPort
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
        return ::Child<T>(window.get(), QString::fromLatin1(name));
    }

    CRoundButton* ConnectButton() { return Child<CRoundButton>("connectButton"); }
    QString LabelText(const char* name) { return Child<QLabel>(name)->text(); }

    static void Click(QWidget* widget) { SendClick(widget); }

    TraceCapture trace;
    ScreenWatch screen;
    std::string folder;
    std::string settingsPath;
    std::unique_ptr<CCVUZ460Dlg> window;
};
