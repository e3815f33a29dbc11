/*
 * Drives the Advanced page by clicks and list selections against a simulated processor, then
 * compares the frames sent, the link's record and what the page shows. Choices in the two lists
 * stay pending on the page until Set sends them together, while the language and output 4 radios
 * send as soon as they are clicked. The frames and waits of the connect are dropped before the
 * page opens, so the lists a test compares begin with its own actions. Waits are checked by the
 * lengths requested from the fake clock.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <atomic>
#include <chrono>
#include <memory>

#include "advanced/advanced.h"
#include "commands.h"
#include "profile.h"
#include "round_button.h"
#include "setup_page_fixture.h"

namespace {

class AdvancedPageTest : public SetupPageTest<CAdvanced> {
protected:
    // Connected to a processor started with `options`, the page opened.
    void Open(SimOptions options = {}) {
        // The order matters: the link connects to the running simulator, and both logs are emptied
        // only after that. Emptied earlier, they would still hold the connect's traffic, and the
        // exact comparisons of frames and waits in the tests would fail.
        StartSimulator(options);
        CreateLink();
        ConnectLink();
        ClearFrames();
        clock.clock.Clear();
        OpenPage();
    }

    // Copies the texts in list order, so that a list relabelled twice can be compared with what it
    // showed at first.
    QStringList Items(QComboBox* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) {
            items << list->itemText(i);
        }
        return items;
    }

    QStringList Labels() {
        QStringList texts;
        // Direct children only: labels nested deeper, such as those inside a child dialog, stay
        // out of the result.
        for (QLabel* label : page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            texts << label->text();
        }
        return texts;
    }
};

TEST_F(AdvancedPageTest, ShowsTheRecord) {
    SimOptions options;
    // Code 9 stands at position 8 of the list, because code 4 has no entry and later codes sit one
    // place lower. App. Mode 4 is shown as App.M5, since the captions count from 1.
    options.resolution = 9;
    options.appMode = 4;
    Open(options);
    auto* resolutions = Child<QComboBox>("resolutionList");
    ASSERT_EQ(resolutions->count(), 12);
    EXPECT_EQ(resolutions->itemText(0), QStringLiteral("1024x768_60Hz"));
    EXPECT_EQ(resolutions->itemText(11), QStringLiteral("1600x1344_60Hz"));
    EXPECT_EQ(resolutions->currentText(), QStringLiteral("3072x720_60Hz"));
    EXPECT_EQ(Child<QComboBox>("appModeList")->currentText(), QStringLiteral("App.M5(4 Images)"));
    EXPECT_TRUE(Child<QRadioButton>("englishRadio")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>("out4FollowRadio")->isChecked());
    // The fixed choice depends on the App. Mode: it is closed here in mode 4 and after a Set to
    // mode 3, but can be clicked in the mode that a plain Open() gives.
    EXPECT_FALSE(Child<QRadioButton>("out4FixedRadio")->isEnabled());
    EXPECT_EQ(page->pendingResolution, 9);
    EXPECT_EQ(page->pendingAppMode, 4);
}

TEST_F(AdvancedPageTest, ListPositionGivesTheResolutionCode) {
    Open();
    auto* list = Child<QComboBox>("resolutionList");
    // Up to position 3 the code equals the position; from position 4 on it is the position plus
    // one, so position 4 gives 5 and position 11 gives 12.
    const int codes[12] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};
    // The list opens at position 5, the place of the record's code 6. Going from 11 down to 0
    // moves it at each step, and a combo box signals a change only when the index really differs.
    for (int position = 11; position >= 0; --position) {
        list->setCurrentIndex(position);
        EXPECT_EQ(page->pendingResolution, codes[position]) << position;
        EXPECT_EQ(page->pendingAction, CAdvanced::kSetResolutionAndMode);
    }
    EXPECT_EQ(link->resolution, 6);  // only Set changes the record
}

TEST_F(AdvancedPageTest, SetSendsThePendingValuesAndWaitsThirtySeconds) {
    Open();
    Child<QComboBox>("resolutionList")->setCurrentIndex(5);  // "1920x1080_60Hz"
    Child<QComboBox>("appModeList")->setCurrentIndex(3);     // "App.M4(4 Mosaic)"
    // The record is put on fixed by hand, so that the 0 expected after Set proves that Set wrote
    // it. Left at 0, that check would pass even if Set did nothing.
    link->out4Mode = 1;
    // setChecked() does not raise clicked(), so this only changes what the radio shows; a real
    // click would add a 0x1B command to the list compared below.
    Child<QRadioButton>("out4FixedRadio")->setChecked(true);
    Child<CRoundButton>("setButton")->click();

    // Position 5 becomes resolution code 6, and position 3 is App. Mode 3 unchanged; both travel
    // in one command.
    EXPECT_EQ(Commands(), std::vector<Frame>{Command(0x1A, 6, 3)});
    // The short commands of the radios request 200 ms alone; the change of resolution and mode
    // adds the long wait of 30000 ms.
    EXPECT_EQ(clock.clock.Requests(), (std::vector<int>{200, 30000}));
    EXPECT_EQ(page->findChild<CProgress*>()->ShownTextForTest(),
              QStringLiteral("Changing resolution and App. Mode"));
    EXPECT_EQ(link->resolution, 6);
    EXPECT_EQ(link->appMode, 3);
    // Set returns output 4 to follow in the record and on the radios, although no 0x1B command was
    // sent for it.
    EXPECT_EQ(link->out4Mode, 0);
    EXPECT_TRUE(Child<QRadioButton>("out4FollowRadio")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>("out4FixedRadio")->isEnabled());
    EXPECT_EQ(sim->State().appMode, 3);
}

TEST_F(AdvancedPageTest, SetWithUnchangedValuesSendsNothing) {
    Open();
    auto* list = Child<QComboBox>("resolutionList");
    // Set compares the pending values with the record and does not care that the list was touched:
    // position 0 makes the pending code 0, position 5 makes it 6 again, which equals the record.
    list->setCurrentIndex(0);
    list->setCurrentIndex(5);  // back to the record's 1920x1080_60Hz
    Child<CRoundButton>("setButton")->click();
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(clock.clock.Requests().empty());  // no worker, no progress dialog
}

TEST_F(AdvancedPageTest, ResolutionCodeFourShowsNoSelectionAndIsSentBack) {
    SimOptions options;
    Open(options);
    // Written into the record after the connect; the second OpenPage() then fills the page from
    // it.
    link->resolution = 4;
    OpenPage();
    EXPECT_EQ(Child<QComboBox>("resolutionList")->currentIndex(), -1);
    // Only the mode changes, which is enough for Set to send. The resolution goes out as the
    // record's 4, so it cannot have been worked out from the list's index of -1.
    Child<QComboBox>("appModeList")->setCurrentIndex(1);
    Child<CRoundButton>("setButton")->click();
    EXPECT_EQ(Commands(), std::vector<Frame>{Command(0x1A, 4, 1)});
}

TEST_F(AdvancedPageTest, DeviceResetAsksFirstThenShowsTheDefaultsReadBack) {
    SimOptions options;
    options.appMode = 1;  // the processor's defaults: App. Mode 2, English
    // Open() takes no state change, so its steps are repeated here. The state differs from the
    // defaults in both mode and language, which makes the effect of the reset visible in each.
    StartSimulator(options, [](SimState& s) {
        s.appMode = 4;
        s.language = 1;
    });
    CreateLink();
    ConnectLink();
    ClearFrames();
    clock.clock.Clear();
    OpenPage();
    ASSERT_EQ(link->appMode, 4);
    auto* modes = Child<QComboBox>("appModeList");
    ASSERT_EQ(modes->currentIndex(), 4);

    // Cancel: nothing is sent.
    answer = false;
    Child<CRoundButton>("resetButton")->click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, QStringLiteral("确定要复位设备吗？"));
    EXPECT_TRUE(questions[0].chinese);
    EXPECT_TRUE(Commands().empty());

    answer = true;
    Child<CRoundButton>("resetButton")->click();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(Commands(), std::vector<Frame>{Command(0x18)});
    const std::vector<int> waits = clock.clock.Requests();
    // Guards the index used next. Further waits may follow the first two and are not checked.
    ASSERT_GE(waits.size(), 2u);
    EXPECT_EQ(waits[1], 30000);
    // The text is still Chinese although the page ends in English: it was chosen before the reset
    // brought the default language back.
    EXPECT_EQ(page->findChild<CProgress*>()->ShownTextForTest(), QStringLiteral("正在初始化设备"));
    EXPECT_TRUE(messages.empty());
    // What the processor holds now, in its own language.
    EXPECT_EQ(link->appMode, 1);
    EXPECT_EQ(modes->currentIndex(), 1);
    EXPECT_TRUE(Child<QRadioButton>("englishRadio")->isChecked());
    EXPECT_EQ(Child<CRoundButton>("resetButton")->text(), QStringLiteral("Device Reset"));
}

TEST_F(AdvancedPageTest, ALostLinkRefusesEveryAction) {
    Open();
    link->connected = 0;  // as a read that found the processor gone leaves it
    // Gives Set a changed value to send, so that its refusal comes from the lost link and not from
    // unchanged values.
    Child<QComboBox>("appModeList")->setCurrentIndex(2);
    for (const char* name : {"setButton", "resetButton"}) {
        messages.clear();
        Child<CRoundButton>(name)->click();
        ASSERT_EQ(messages.size(), 1u) << name;
        EXPECT_EQ(messages[0].text, QStringLiteral("Please open the communication")) << name;
    }
    for (const char* name : {"chineseRadio", "out4FixedRadio"}) {
        messages.clear();
        Child<QRadioButton>(name)->click();
        ASSERT_EQ(messages.size(), 1u) << name;
        // The click itself checks the radio first, so the page has to put the former choice back
        // after refusing.
        EXPECT_FALSE(Child<QRadioButton>(name)->isChecked()) << name;
    }
    // The link is tested before the reset asks its question, so the operator is never asked to
    // confirm something that cannot be sent.
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(link->language, 0);
    EXPECT_NE(link->appMode, 2);
}

TEST_F(AdvancedPageTest, DeviceResetThenSetSendsBoth) {
    Open();
    Child<CRoundButton>("resetButton")->click();
    EXPECT_EQ(Commands(), std::vector<Frame>{Command(0x18)});
    EXPECT_EQ(page->findChild<CProgress*>()->ShownTextForTest(), QStringLiteral("Init system"));
    // The reset's action stays pending after it has run. The list selection below replaces it,
    // which is why Set sends 0x1A and not a second 0x18.
    EXPECT_EQ(page->pendingAction, CAdvanced::kResetDevice);

    Child<QComboBox>("appModeList")->setCurrentIndex(2);
    Child<CRoundButton>("setButton")->click();
    EXPECT_EQ(Commands(), (std::vector<Frame>{Command(0x18), Command(0x1A, 6, 2)}));
    EXPECT_EQ(link->appMode, 2);
}

TEST_F(AdvancedPageTest, LanguageSwitchSendsSavesAndRelabels) {
    Open();
    auto* modes = Child<QComboBox>("appModeList");
    // Chosen but not sent: the page's pending mode now differs from the record, so the relabelling
    // below must keep the pending one.
    modes->setCurrentIndex(4);
    const QStringList englishItems = Items(modes);
    EXPECT_TRUE(Labels().contains(QStringLiteral("Resolution")));

    Child<QRadioButton>("chineseRadio")->click();
    EXPECT_EQ(Commands(), std::vector<Frame>{Command(0x19, 1)});
    EXPECT_EQ(clock.clock.Requests(), std::vector<int>{200});
    EXPECT_EQ(link->language, 1);
    EXPECT_EQ(ReadProfileString(settingsPath, "CONNECT", "LauFlag"), "1");
    EXPECT_TRUE(Labels().contains(QStringLiteral("分辨率")));
    EXPECT_TRUE(Labels().contains(QStringLiteral("OUT4分辨率")));
    EXPECT_EQ(Child<CRoundButton>("setButton")->text(), QStringLiteral("设置"));
    EXPECT_EQ(Child<CRoundButton>("resetButton")->text(), QStringLiteral("复位"));
    EXPECT_EQ(Child<QRadioButton>("out4FollowRadio")->text(), QStringLiteral("使用输出分辨率"));
    EXPECT_EQ(Items(modes), (QStringList{"App.M1(切换器)", "App.M2(2路拼接)", "App.M3(3路拼接)",
                                         "App.M4(4路拼接)", "App.M5(4画面)", "App.M6(3画面)"}));
    // The relabelled list keeps showing the App. Mode that Set would send.
    EXPECT_EQ(modes->currentIndex(), 4);
    EXPECT_EQ(page->pendingAppMode, 4);

    Child<QRadioButton>("englishRadio")->click();
    EXPECT_EQ(Commands(), (std::vector<Frame>{Command(0x19, 1), Command(0x19, 0)}));
    EXPECT_EQ(link->language, 0);
    EXPECT_EQ(ReadProfileString(settingsPath, "CONNECT", "LauFlag"), "0");
    EXPECT_EQ(Items(modes), englishItems);
    EXPECT_EQ(modes->currentIndex(), 4);
    EXPECT_EQ(Child<CRoundButton>("setButton")->text(), QStringLiteral("Setting"));
}

TEST_F(AdvancedPageTest, Output4RadiosSendAtOnceAndLeaveTheRecord) {
    Open();
    Child<QRadioButton>("out4FixedRadio")->click();
    Child<QRadioButton>("out4FollowRadio")->click();
    EXPECT_EQ(Commands(), (std::vector<Frame>{Command(0x1B, 1), Command(0x1B, 0)}));
    EXPECT_EQ(clock.clock.Requests(), (std::vector<int>{200, 200}));
    EXPECT_EQ(link->out4Mode, 0);
    // The two clicks above end on 0 either way and cannot show whether the record was written.
    // After this one a written record would hold 1.
    Child<QRadioButton>("out4FixedRadio")->click();
    EXPECT_EQ(link->out4Mode, 0);  // follows the processor at the next status read
}

// After Escape has closed the progress dialog of a reset, the language and output-4 radios
// send their frames only once the reset's worker has ended, never beside it.
TEST_F(AdvancedPageTest, RadiosWaitForAWorkerThatEscapeLeftRunning) {
    class LongWaitWatch : public FakeClock {
    public:
        void Sleep(std::chrono::milliseconds duration) override {
            FakeClock::Sleep(duration);
            // The flag is set after the base class has returned, so true means that the long wait
            // is over and not merely begun.
            if (duration.count() == FixedWaitMs(kCmdResetDevice)) {
                longWaitEnded = true;
            }
        }
        // Written by the worker that sleeps and read by the test's thread, hence atomic.
        std::atomic<bool> longWaitEnded{false};
    };
    const struct {
        const char* radio;
        Frame command;
    } cases[] = {{"chineseRadio", Command(0x19, 1)}, {"out4FixedRadio", Command(0x1B, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        Open();
        LongWaitWatch watch;
        SetClock(&watch);
        // Has to exist before the click, because the dialog appears while click() is still
        // running. With the dialog closed, click() returns although the worker is still in its
        // wait.
        EscapeOnShow escape(page->findChild<CProgress*>());
        Child<CRoundButton>("resetButton")->click();
        Child<QRadioButton>(c.radio)->click();
        // True once the radio's click has returned: the page held the radio's command back until
        // the reset's wait was over.
        EXPECT_TRUE(watch.longWaitEnded);
        EXPECT_EQ(Commands(), (std::vector<Frame>{Command(0x18), c.command}));
        page.reset();  // joins the worker, which sleeps on `watch`
        // Put back before `watch` goes out of scope at the end of the pass, so that no later sleep
        // reaches a destroyed clock.
        SetClock(&clock.clock);
    }
}

TEST_F(AdvancedPageTest, ProgressTextFollowsTheLanguageWhenShown) {
    SimOptions options;
    options.language = 1;
    Open(options);
    Child<QComboBox>("appModeList")->setCurrentIndex(1);
    Child<CRoundButton>("setButton")->click();
    EXPECT_EQ(page->findChild<CProgress*>()->ShownTextForTest(),
              QStringLiteral("正在修改分辨率和应用模式"));
}

TEST_F(AdvancedPageTest, RendersInBothLanguages) {
    // Each pass starts its own simulator in that language, and the picture's name ends in "en" for
    // 0 and "zh" for 1.
    for (int language : {0, 1}) {
        SimOptions options;
        options.language = language;
        Open(options);
        SaveScreenshot(QStringLiteral("advanced_%1").arg(language ? "zh" : "en"));
    }
}

}  // namespace
