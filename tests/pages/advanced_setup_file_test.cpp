#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "advanced/advanced.h"
#include "advanced/setup_difference_dialog.h"
#include "clock.h"
#include "commands.h"
#include "round_button.h"
#include "send_click.h"
#include "setup_page_fixture.h"

namespace {

using Json = nlohmann::ordered_json;

// The Advanced page's setup file group, driven by clicks, with the file dialog's answer put
// in by the test and the difference dialog answered by a click on its button.
class AdvancedSetupFileTest : public SetupPageTest<CAdvanced> {
protected:
    void Open(SimOptions options = {}) {
        StartSimulator(options);
        CreateLink();
        ConnectLink();
        ClearFrames();
        OpenPage();
        file = dir.filePath(QStringLiteral("show.vuz460.json"));
        page->chooseSetupFile = [this](bool save) {
            asked.push_back(save);
            return file;
        };
        page->confirmSetup = [this](const QString& question) {
            questions << question;
            return true;
        };
        page->show();
    }

    // Answers the difference dialog, once it is up, with a click on OK or Cancel; keeps what
    // its table showed.
    void AnswerDifferences(QDialogButtonBox::StandardButton answer) {
        auto* timer = new QTimer(page.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer, answer] {
            auto* dialog = qobject_cast<CSetupDifferenceDialog*>(QApplication::activeModalWidget());
            // The picture is taken as the operator sees the dialog: active, its table focused.
            if (dialog == nullptr || (!screenshot.isEmpty() && !dialog->isActiveWindow())) {
                return;
            }
            timer->stop();
            rows.clear();
            for (int r = 0; r < dialog->table->rowCount(); ++r) {
                rows << dialog->table->item(r, 0)->text() + " | " +
                            dialog->table->item(r, 1)->text() + " | " +
                            dialog->table->item(r, 2)->text();
            }
            if (!screenshot.isEmpty()) {
                ExpectStoredScreenshot(dialog->grab().toImage(), screenshot);
            }
            SendClick(dialog->buttons->button(answer));
        });
        timer->start();
    }

    Json Saved() {
        std::ifstream in(file.toStdString());
        return Json::parse(in);
    }

    QString file;
    std::vector<bool> asked;
    QStringList questions;
    QStringList rows;
    QString screenshot;  // the difference dialog compared with this picture of docs/screenshots
};

TEST_F(AdvancedSetupFileTest, SaveChangeLoadReviewAndRestore) {
    Open();
    SendClick(Child<CRoundButton>("saveSetupButton"));
    ASSERT_EQ(asked, std::vector<bool>{true});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("The setup was saved to: ")))
        << messages[0].text.toStdString();
    EXPECT_EQ(Saved()["brightness"], 50);
    EXPECT_TRUE(Commands().empty()) << "saving the memory in use sends no command";

    SimState s = sim->State();
    s.brightness = 12;
    s.out4Mode = 1;
    sim->SetState(s);
    ClearFrames();
    // Cancel: nothing is sent.
    AnswerDifferences(QDialogButtonBox::Cancel);
    SendClick(Child<CRoundButton>("loadSetupButton"));
    EXPECT_EQ(rows, (QStringList{"out4Mode | 1 | 0", "brightness | 12 | 50"}));
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(messages.size(), 1u);

    AnswerDifferences(QDialogButtonBox::Ok);
    SendClick(Child<CRoundButton>("loadSetupButton"));
    const std::vector<Frame> commands = Commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], Command(0x1B, 0));
    EXPECT_EQ(commands[1], Command(0x08, 0, 50));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text,
              QStringLiteral("The setup was restored; the read-back shows every field took."));
    EXPECT_TRUE(Child<QRadioButton>("out4FollowRadio")->isChecked());
}

// A restore that changes the App. Mode shows the new mode on the page when it is done.
TEST_F(AdvancedSetupFileTest, ARestoreInAnotherModeRefreshesThePage) {
    SimOptions mosaic;
    mosaic.appMode = 2;
    Open(mosaic);
    SendClick(Child<CRoundButton>("saveSetupButton"));
    ASSERT_EQ(Saved()["appMode"], 2);
    // The simulator set up as by another client: a device exchange, off the UI thread.
    int sent = 0;
    std::thread([&] { sent = SendCatalogued(*link, 0x1A, {6, 0}); }).join();
    ASSERT_EQ(sent, 13);  // the processor now in App.M1
    ClearFrames();
    clock.clock.Clear();
    screenshot = QStringLiteral("setup_difference_en");
    AnswerDifferences(QDialogButtonBox::Ok);
    SendClick(Child<CRoundButton>("loadSetupButton"));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0], QStringLiteral("appMode | 0 App.M1(Switcher) | 2 App.M3(3 Mosaic)"));
    EXPECT_EQ(Commands().front(), Command(0x1A, 6, 2));
    EXPECT_EQ(clock.clock.Count(30000), 1);
    EXPECT_EQ(Child<QComboBox>("appModeList")->currentIndex(), 2);
    EXPECT_EQ(page->pendingAppMode, 2);
    EXPECT_EQ(sim->State().appMode, 2);
}

// Stops the worker at the first wait of `ms`; every other sleep goes to `others`.
class StopAtWait : public Clock {
public:
    StopAtWait(int ms, Clock& others) : ms(ms), others(others) {}
    void Sleep(std::chrono::milliseconds duration) override {
        if (duration.count() != ms) {
            others.Sleep(duration);
            return;
        }
        std::unique_lock<std::mutex> lock(mutex);
        reached = true;
        changed.notify_all();
        // Bounded, so that a dialog that never counts down fails the case instead of hanging it.
        changed.wait_for(lock, std::chrono::seconds(20), [this] { return released; });
    }
    bool Reached() {
        std::lock_guard<std::mutex> lock(mutex);
        return reached;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }

private:
    const int ms;
    Clock& others;
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false;
    bool released = false;
};

// The restore's waits are counted down on the progress dialog, each from its own length.
TEST_F(AdvancedSetupFileTest, TheProgressDialogCountsTheModeChangeDown) {
    SimOptions mosaic;
    mosaic.appMode = 2;
    Open(mosaic);
    SendClick(Child<CRoundButton>("saveSetupButton"));
    // The simulator set up as by another client: a device exchange, off the UI thread.
    int sent = 0;
    std::thread([&] { sent = SendCatalogued(*link, 0x1A, {6, 0}); }).join();
    ASSERT_EQ(sent, 13);
    StopAtWait stop(30000, clock.clock);
    SetClock(&stop);
    QString shown;
    auto* watch = new QTimer(page.get());
    watch->setInterval(5);
    QObject::connect(watch, &QTimer::timeout, [&] {
        auto* progress = page->findChild<CProgress*>();
        if (!stop.Reached() || progress == nullptr || !progress->ShowsCountdownForTest()) {
            return;
        }
        watch->stop();
        shown = progress->ShownTextForTest() + " / " + progress->CountdownTextForTest();
        stop.Release();
    });
    watch->start();
    AnswerDifferences(QDialogButtonBox::Ok);
    SendClick(Child<CRoundButton>("loadSetupButton"));
    SetClock(&clock.clock);
    // The seconds run in real time while the worker is held; it counts the 30 s wait.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Proceeding\\.{7} / (30|2[0-9]) s left$"))
                    .match(shown)
                    .hasMatch())
        << shown.toStdString();
    EXPECT_EQ(sim->State().appMode, 2);
}

TEST_F(AdvancedSetupFileTest, ARefusedFileSendsNothing) {
    Open();
    SendClick(Child<CRoundButton>("saveSetupButton"));
    Json bad = Saved();
    bad["brightness"] = 300;
    std::ofstream(file.toStdString()) << bad.dump();
    ClearFrames();
    SendClick(Child<CRoundButton>("loadSetupButton"));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, QStringLiteral("The setup file was refused; nothing was sent: "
                                               "brightness is 300; allowed 0..100"));
    EXPECT_TRUE(Frames().empty()) << "not even a read";
}

// All memories: one question that says the wall changes; then every memory is recalled and
// the one in use comes back.
TEST_F(AdvancedSetupFileTest, AllMemoriesAsksFirstAndEndsOnTheMemoryInUse) {
    SimOptions mosaic;
    mosaic.appMode = 1;
    Open(mosaic);
    auto* box = Child<QCheckBox>("allMemoriesBox");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    ASSERT_TRUE(box->isChecked());
    SendClick(Child<CRoundButton>("saveSetupButton"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("the wall will change")));
    std::vector<int> recalled;
    for (const Frame& f : Commands()) recalled.push_back(f[2] == 0x10 ? f[3] : -1);
    EXPECT_EQ(recalled, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_FALSE(Saved()["inputWindow"][13].is_null());
}

TEST_F(AdvancedSetupFileTest, TheGroupSpeaksBothLanguagesAndKeepsThePageAsItWas) {
    Open();
    auto* group = Child<QGroupBox>("setupGroup");
    EXPECT_EQ(group->title(), QStringLiteral("Setup file"));
    EXPECT_EQ(Child<CRoundButton>("saveSetupButton")->text(), QStringLiteral("Save to file…"));
    SendClick(Child<QRadioButton>("chineseRadio"));
    EXPECT_EQ(group->title(), QStringLiteral("设置文件"));
    EXPECT_EQ(Child<CRoundButton>("loadSetupButton")->text(), QStringLiteral("从文件载入…"));
    // The controls of the page keep their places above the new group.
    EXPECT_LT(Child<QRadioButton>("englishRadio")->geometry().bottom(), group->geometry().top());
}

}  // namespace
