// The program under random but valid mouse and key events, page after page, against the
// simulator: it must never crash (the sanitizer lanes run this too), never hang, never send a
// frame the catalogue does not list, and never write one from the UI thread.
// VUZ460_MONKEY_EVENTS sets the events per page (a short run by default), VUZ460_MONKEY_SEED
// the seed (a new one each run otherwise); the seed is printed first, so that any failure can
// be replayed (scripts/monkey.sh).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <utility>

#include "catalogue.h"
#include "frame.h"
#include "main_window.h"
#include "send_click.h"
#include "sim_gui_test.h"
#include "trace_capture.h"

namespace {

// Real time, and only a bound for the failure: with the fake clock the longest wait of the
// program (60 s) takes well under a second.
constexpr auto kHangAfter = std::chrono::seconds(120);

unsigned Setting(const char* name, unsigned otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : otherwise;
}

// Ends the process when the program stops making progress, saying where it stood.
class Watchdog {
public:
    Watchdog(unsigned seed) : seed_(seed), thread_([this] { Watch(); }) {}
    ~Watchdog() {
        done_ = true;
        thread_.join();
    }
    void Beat(const char* where) {
        where_ = where;
        ++beats_;
    }

private:
    void Watch() {
        long last = -1;
        auto since = std::chrono::steady_clock::now();
        while (!done_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (beats_ != last) {
                last = beats_;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > kHangAfter) {
                std::fprintf(stderr, "monkey: the program hung on %s (seed %u)\n", where_.load(),
                             seed_);
                std::abort();
            }
        }
    }

    unsigned seed_;
    std::atomic<bool> done_{false};
    std::atomic<long> beats_{0};
    std::atomic<const char*> where_{"start-up"};
    std::thread thread_;
};

// Sends one random event at a time to whatever the operator would see on top, from a timer of
// the UI thread (so also inside the modal loops of pages and progress dialogs), and closes the
// page once it has had its share.
class RandomOperator : public QObject {
public:
    RandomOperator(unsigned seed, unsigned eventsPerPage, Watchdog& watchdog)
        : random_(seed), eventsPerPage_(eventsPerPage), watchdog_(watchdog) {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
        timer_.start();
        // A dialog opened by an event runs its loop inside Tick, where the timer that called
        // Tick does not fire again; this one still does. The file dialogs are Qt's own, and a
        // file picked at random could be anything: they are cancelled. A question gets a random
        // answer, as an operator might give.
        dismiss_.setInterval(0);
        connect(&dismiss_, &QTimer::timeout, this, [this] {
            if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                files->reject();
                Count();
            }
        });
        dismiss_.start();
        SetQuestionSink([this](const MessageRecord&) {
            Count();
            return Pick(2) == 0;
        });
    }
    ~RandomOperator() override { SetQuestionSink(nullptr); }

    // The page the next modal dialog is; its events start at zero.
    void Expect(const char* page) {
        page_ = page;
        sent_ = 0;
    }
    unsigned Sent() const { return sent_; }

private:
    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // An open drop-down list: move in it, pick or close it.
            static const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return,
                                           Qt::Key_Escape};
            QTest::keyClick(popup, keys[Pick(4)]);
            Count();
            return;
        }
        if (modal == nullptr || qobject_cast<CProgress*>(modal) != nullptr ||
            qobject_cast<CCVUZ460Dlg*>(modal) != nullptr) {
            return;  // a device operation runs, or no page is open
        }
        if (sent_ >= eventsPerPage_) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
            return;
        }
        Poke(modal);
        Count();
    }

    void Count() {
        ++sent_;
        watchdog_.Beat(page_);
    }

    unsigned Pick(unsigned count) {
        return std::uniform_int_distribution<unsigned>(0, count - 1)(random_);
    }

    QPoint Anywhere(QWidget* widget) {
        return QPoint(static_cast<int>(Pick(static_cast<unsigned>(std::max(widget->width(), 1)))),
                      static_cast<int>(Pick(static_cast<unsigned>(std::max(widget->height(), 1)))));
    }

    void Poke(QWidget* page) {
        std::vector<QWidget*> targets = {page};
        for (QWidget* child : page->findChildren<QWidget*>()) {
            if (child->isVisible() && child->isEnabled()) {
                targets.push_back(child);
            }
        }
        QWidget* target = targets[Pick(static_cast<unsigned>(targets.size()))];
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : page;
        switch (Pick(8)) {
            case 0:
            case 1:
            case 2:
                QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, Anywhere(target));
                break;
            case 3: {
                // A drag, as on a canvas: press, a few moves, release (or the right button).
                QPoint at = Anywhere(target);
                QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
                for (int step = 0; step < 3; ++step) {
                    at += QPoint(static_cast<int>(Pick(41)) - 20, static_cast<int>(Pick(41)) - 20);
                    QTest::mouseMove(target, at);
                }
                QTest::mouseRelease(target, Pick(5) ? Qt::LeftButton : Qt::RightButton,
                                    Qt::NoModifier, at);
                break;
            }
            case 4: {
                static const Qt::Key keys[] = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Space,
                                               Qt::Key_Return, Qt::Key_Left,    Qt::Key_Right,
                                               Qt::Key_Up,     Qt::Key_Down};
                const Qt::KeyboardModifiers modifiers = Pick(6) == 0   ? Qt::ShiftModifier
                                                        : Pick(8) == 0 ? Qt::ControlModifier
                                                                       : Qt::NoModifier;
                QTest::keyClick(focus, keys[Pick(8)], modifiers);
                break;
            }
            case 5:
            case 6:
                if (qobject_cast<QLineEdit*>(focus)) {
                    // What an operator types into a field: a number, now and then too long.
                    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(focus, QString::number(Pick(Pick(4) ? 5000 : 100000)));
                    QTest::keyClick(focus, Qt::Key_Return);
                } else {
                    QTest::keyClick(focus, Qt::Key_Tab);
                }
                break;
            default:
                if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->count() > 0) {
                    combo->setCurrentIndex(static_cast<int>(Pick(combo->count())));
                } else {
                    SendClick(target);
                }
                break;
        }
    }

    std::mt19937 random_;
    unsigned eventsPerPage_;
    Watchdog& watchdog_;
    QTimer timer_;
    QTimer dismiss_;
    const char* page_ = "start-up";
    unsigned sent_ = 0;
};

// A settings file of its own that connects the program to the simulator at start-up.
std::string AutoConnectSettings(const std::string& name, int port) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("vuz460-" + name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string settings = (folder / "Rudoriza.ini").string();
    std::ofstream(settings) << "[CONNECT]\nSerialTcp=0\nIP=127.0.0.1\nPort=" << port
                            << "\nConnectFlag=1\nDeviceID=1\nLauFlag=0\n";
    return settings;
}

std::string FrameText(const std::array<uint8_t, 13>& frame) {
    std::string text;
    char byte[4];
    for (uint8_t b : frame) {
        std::snprintf(byte, sizeof byte, "%02x ", b);
        text += byte;
    }
    return text;
}

// The main window started on a settings file that connects it to the simulator, shown as the
// operator sees it; a frame written from the UI thread fails the case.
class Monkey : public SimGuiTest {
protected:
    void TearDown() override {
        SimGuiTest::TearDown();
        if (!settings.empty()) {
            std::filesystem::remove_all(std::filesystem::path(settings).parent_path());
        }
    }

    void ClosePage() override {
        window.reset();
        if (theLink != nullptr) {
            CloseTransport(*theLink);
            delete theLink;
            theLink = nullptr;
        }
    }

    void OpenWindow(const std::string& name) {
        StartSimulator();
        settings = AutoConnectSettings(name, simPort);
        FailFramesFromThisThread();
        window = std::make_unique<CCVUZ460Dlg>(nullptr, settings);
        window->show();
    }

    // The test's own connect, where the operator left the link closed.
    void Reconnect() {
        AllowFramesFromAnyThread();
        ASSERT_EQ(Connect(*theLink), 1);
        FailFramesFromThisThread();
    }

    QWidget* Picture(const char* name) {
        return Child<QWidget>(window.get(), QString::fromLatin1(name));
    }

    TraceCapture trace;
    std::string settings;
    std::unique_ptr<CCVUZ460Dlg> window;
};

TEST_F(Monkey, EveryPageTakesRandomEventsWithoutCrashHangOrStrayFrame) {
    const unsigned seed = Setting("VUZ460_MONKEY_SEED", std::random_device{}());
    const unsigned events = Setting("VUZ460_MONKEY_EVENTS", 150);
    std::fprintf(stderr, "monkey: seed %u, %u events per page\n", seed, events);
    SCOPED_TRACE("seed " + std::to_string(seed));

    Watchdog watchdog(seed);
    OpenWindow("monkey");
    {
        RandomOperator monkey(seed, events, watchdog);
        // Every page, and the Control page of each kind of App. Mode, each mode twice so that
        // a page opens on what the one before it left.
        const struct {
            const char* page;
            const char* picture;
            int appMode;  // set on the processor first, or -1
        } rounds[] = {
            {"Communication", "communicationPicture", -1},
            {"Advanced", "advancedPicture", -1},
            {"Colour", "colourPicture", -1},
            {"Switcher", "controlPicture", 0},
            {"Mosaic 3", "controlPicture", 2},
            {"Multi-image 4", "controlPicture", 4},
            {"Mosaic 2", "controlPicture", 1},
            {"Multi-image 3", "controlPicture", 5},
            {"Advanced", "advancedPicture", -1},
            {"Control", "controlPicture", -1},
        };
        for (const auto& round : rounds) {
            SCOPED_TRACE(round.page);
            // The monkey may have disconnected, or pointed the link elsewhere.
            theLink->transportKind = TransportKind::kTcp;
            theLink->tcp.ipAddress = 0x7F000001;
            theLink->tcp.tcpPort = simPort;
            theLink->deviceId = 1;
            if (round.appMode >= 0) {
                EditSim([&round](SimState& state) { state.appMode = round.appMode; });
            }
            monkey.Expect(round.page);
            // A page the monkey closed early (its own buttons do that) opens again.
            for (int opened = 0; opened < 50 && monkey.Sent() < events; ++opened) {
                if (!theLink->connected) {
                    Reconnect();
                }
                SendClick(Picture(round.picture));
                QApplication::processEvents();
            }
            EXPECT_GE(monkey.Sent(), events) << "the page did not open";
            for (const auto& frame : sim->ReceivedFrames()) {
                // Any device ID: the Communication page lets the operator pick another.
                const bool known = frame[0] == kFrameMarker && frame[12] == kFrameMarker &&
                                   FindCommand(frame[2]) != nullptr;
                ASSERT_TRUE(known) << "a frame the catalogue does not list: " << FrameText(frame);
            }
            sim->ClearReceived();
        }
    }
}

// Once, under a window manager, the program vanished without a word after this sequence:
// Advanced, App.M3 and Setting, then Control. Played here step by step.
TEST_F(Monkey, AdvancedAppModeThreeSettingThenControl) {
    OpenWindow("sequence");
    std::vector<std::string> pages;
    {
        ASSERT_EQ(theLink->connected, 1);
        // Acts on each page once it is up and no device operation runs, then closes it.
        std::function<void(QDialog*)> onPage;
        QTimer driver;
        driver.setInterval(0);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* page = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (page == nullptr || qobject_cast<CProgress*>(page) != nullptr ||
                page == window.get()) {
                return;
            }
            pages.push_back(page->metaObject()->className());
            if (auto act = std::exchange(onPage, nullptr)) {
                act(page);  // may run a device operation behind its own progress dialog
            }
            page->reject();
        });
        driver.start();
        onPage = [](QDialog* page) {
            page->findChild<QComboBox*>(QStringLiteral("appModeList"))->setCurrentIndex(2);
            SendClick(page->findChild<QWidget*>(QStringLiteral("setButton")));
        };
        SendClick(Picture("advancedPicture"));
        EXPECT_EQ(sim->State().appMode, 2);
        SendClick(Picture("controlPicture"));
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"CAdvanced", "Mosaic"}));
}

}  // namespace
