// Input switching, TAKE, AUTO, the two switching modes and the memories of the Mosaic page.

#include <QRadioButton>
#include <QTest>

#include "codes.h"
#include "mosaic_fixture.h"

namespace {

// Drives the page's controls against a simulated processor and compares what left the page with
// what it shows afterwards. A test prepares the simulator's state, opens the page, works a
// control, then checks the frames sent, the long waits, the dialogs and messages, the record in
// link and the widgets. Apart from a click on the input already on air, the actions here begin
// with a probe frame, and a busy answer ends them with "Device working". MakeBusy sets up that
// answer and clears what was recorded, so it belongs after Open and before the action under test.
const Frame kProbe = MakeFrame({0xFE, 0x00, 0x00});

// With sub-code 0x00 and index 0 this gives the same bytes as kProbe; in the expected lists the
// position alone tells a probe before a command from a status read after it.
Frame Read(int subCode, int index = 0) {
    return MakeFrame({0xFE, subCode, index});
}

// Slot 0 is the input on air, slot 1 the preselected one or, in one-key mode, the one used before.
// Mode 0 is one-key, 1 is preselect. Capturing by value keeps the lambda valid after the arguments
// are gone.
std::function<void(SimState&)> Inputs(int current, int other, int switchMode = 0) {
    return [=](SimState& s) {
        s.windowInput = {current, other, 0, 0};
        s.switchMode = switchMode;
    };
}

class MosaicInput : public MosaicFixture {
protected:
    CRoundButton* Input(int code) { return Button(QStringLiteral("input%1").arg(code)); }
    QRadioButton* Radio(const QString& name) { return Child<QRadioButton>(page.get(), name); }
    bool Shown(QWidget* widget) { return widget->isVisibleTo(page.get()); }

    // Walks the buttons by number, so the result is in rising order of code whatever the order of
    // presses: V1 on air with HDMI preselected gives {HDMI, V1}.
    std::vector<int> Latched(const QString& prefix, int count) {
        std::vector<int> latched;
        for (int i = 0; i < count; ++i) {
            if (Button(prefix + QString::number(i))->latched()) {
                latched.push_back(i);
            }
        }
        return latched;
    }

    void MakeBusy() {
        SimOptions busy = sim->Options();
        // Ten minutes outlast the longest wait checked here, 60000 ms. The option is set before
        // the 0x17 frame, because that frame starts the busy time.
        busy.busyMs = 600000;
        sim->SetOptions(busy);
        sim->HandleFrame(MakeFrame({0x17}));
        ClearSeen();
    }
};

// The page settles this case before it probes, so a busy processor has no chance to raise a
// message.
TEST_F(MosaicInput, CurrentInputButtonDoesNothingEvenWhileBusy) {
    Open({}, Inputs(kInputHdmi, kInputDvi));
    for (bool busy : {false, true}) {
        if (busy) {
            MakeBusy();
        }
        Input(kInputHdmi)->click();
        Settle();
        EXPECT_TRUE(Frames().empty());
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(watcher.shown.isEmpty());
        EXPECT_EQ(Latched("input", 6), std::vector<int>{kInputHdmi});
    }
}

TEST_F(MosaicInput, OneKeySwitchWaitsWithoutAStatusRead) {
    Open({}, Inputs(kInputHdmi, kInputDvi));
    EXPECT_FALSE(Button("auto")->isEnabled());
    Press("input3");

    // No read follows the command, so the slots below change without asking the processor: {HDMI,
    // DVI} becomes {VGA, HDMI}, and DVI drops out.
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x01, 0x00, kInputVga})}));
    EXPECT_EQ(LongWaits(), std::vector<int>{5000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Switching signal input")});
    EXPECT_EQ(link->windowInput[0], kInputVga);
    EXPECT_EQ(link->windowInput[1], kInputHdmi);
    EXPECT_EQ(Latched("input", 6), std::vector<int>{kInputVga});
    EXPECT_TRUE(Button("auto")->isEnabled());
    EXPECT_FALSE(Shown(Label("currentInput")));
}

TEST_F(MosaicInput, BusyInputShowsTheMessageAndChangesNothing) {
    Open({}, Inputs(kInputHdmi, kInputDvi));
    MakeBusy();
    Press("input0");
    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Device working")});
    EXPECT_EQ(messages[0].title, QStringLiteral("System information"));
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
    EXPECT_EQ(link->windowInput[0], kInputHdmi);
    EXPECT_EQ(Latched("input", 6), std::vector<int>{kInputHdmi});
}

TEST_F(MosaicInput, PreselectModePreselectsAndTheSameButtonSendsNothingMore) {
    Open({}, Inputs(kInputV1, kInputSdi, 1));
    Press("input1");
    // The same command 0x01 as in one-key mode, but here slot 0 keeps V1 and HDMI replaces SDI in
    // slot 1, so two buttons stay latched.
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x01, 0x00, kInputHdmi})}));
    EXPECT_EQ(LongWaits(), std::vector<int>{5000});
    EXPECT_EQ(link->windowInput[0], kInputV1);
    EXPECT_EQ(link->windowInput[1], kInputHdmi);
    EXPECT_EQ(Latched("input", 6), (std::vector<int>{kInputHdmi, kInputV1}));
    EXPECT_TRUE(Shown(Label("currentInput")));
    EXPECT_EQ(Label("currentInput")->text(), QStringLiteral("Curr. input:  V1"));
    EXPECT_EQ(Label("preselectedInput")->text(), QStringLiteral("Pre. input:  HDMI"));
    EXPECT_EQ(Label("currentInput")->font().pointSize(), 13);

    ClearSeen();
    Press("input1");
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
    EXPECT_TRUE(watcher.shown.isEmpty());
    EXPECT_EQ(Latched("input", 6), (std::vector<int>{kInputHdmi, kInputV1}));
}

TEST_F(MosaicInput, TakePutsThePreselectedInputOnAir) {
    Open({}, Inputs(kInputV1, kInputHdmi, 1));
    EXPECT_TRUE(Shown(Button("take")));
    EXPECT_TRUE(Button("take")->latched());
    EXPECT_FALSE(Shown(Button("auto")));
    Press("take");

    // The last frame has the probe's bytes but is the read-back after the command. TAKE swaps the
    // slots, {V1, HDMI} to {HDMI, V1}, and the captions follow.
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x02}), Read(0x00)}));
    EXPECT_EQ(LongWaits(), std::vector<int>{2000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Proceeding.......")});
    EXPECT_EQ(link->windowInput[0], kInputHdmi);
    EXPECT_EQ(link->windowInput[1], kInputV1);
    EXPECT_EQ(Label("currentInput")->text(), QStringLiteral("Curr. input:  HDMI"));
    EXPECT_EQ(Label("preselectedInput")->text(), QStringLiteral("Pre. input:  V1"));
}

TEST_F(MosaicInput, TakeInOneKeyModeOnlyLatches) {
    Open({}, Inputs(kInputV1, kInputHdmi, 0));
    // Called directly because the button is hidden in this mode. The handler still probes and
    // latches, but sends no 0x02.
    page->OnTake();
    Settle();
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
    EXPECT_TRUE(watcher.shown.isEmpty());
    EXPECT_TRUE(Button("take")->latched());
    EXPECT_FALSE(Shown(Button("take")));
}

TEST_F(MosaicInput, AutoOnVgaAdjustsForAMinute) {
    Open({}, Inputs(kInputVga, kInputHdmi));
    ASSERT_TRUE(Button("auto")->isEnabled());
    Press("auto");
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x17})}));
    EXPECT_EQ(LongWaits(), std::vector<int>{60000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("VGA checking")});
    EXPECT_FALSE(Button("auto")->latched());
}

TEST_F(MosaicInput, AutoWithAnotherInputExplainsAfterTheProbe) {
    Open({}, Inputs(kInputHdmi, kInputDvi));
    // The button is disabled while HDMI is on air, and Qt ignores clicks on a disabled button, so
    // the handler is called directly.
    page->OnAuto();
    Settle();
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
    EXPECT_EQ(MessageTexts(messages),
              QStringList{QStringLiteral("This function is only available for VGA signal input")});
}

TEST_F(MosaicInput, OneKeyRadioSendsAtOnce) {
    Open({}, Inputs(kInputV1, kInputHdmi, 1));
    Radio(QStringLiteral("oneKeySwitch"))->click();
    Settle();
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x00, 0x00})}));
    EXPECT_TRUE(LongWaits().empty());
    EXPECT_TRUE(watcher.shown.isEmpty());
    EXPECT_EQ(link->switchMode, 0);
    EXPECT_TRUE(Shown(Button("auto")));
    EXPECT_FALSE(Shown(Button("take")));
    EXPECT_FALSE(Button("take")->latched());
    EXPECT_FALSE(Shown(Label("currentInput")));
    EXPECT_EQ(Latched("input", 6), std::vector<int>{kInputV1});
}

TEST_F(MosaicInput, PreselectRadioRunsInTheBackgroundAndShowsTake) {
    Open({}, Inputs(kInputV1, kInputHdmi, 0));
    Radio(QStringLiteral("preselectSwitch"))->click();
    Settle();
    // Unlike the way back to one-key mode, this direction waits behind a dialog and then reads the
    // status, so the mode shown is the one the processor reports.
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x00, 0x01}), Read(0x00)}));
    EXPECT_EQ(LongWaits(), std::vector<int>{2000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Proceeding.......")});
    EXPECT_EQ(link->switchMode, 1);
    EXPECT_TRUE(Shown(Button("take")));
    EXPECT_TRUE(Button("take")->latched());
    EXPECT_FALSE(Shown(Button("auto")));
    EXPECT_EQ(Label("preselectedInput")->text(), QStringLiteral("Pre. input:  HDMI"));
}

TEST_F(MosaicInput, RadiosFollowTheModeTheProcessorReportsAfterPreselect) {
    Open({}, Inputs(kInputV1, kInputHdmi, 0));
    // The processor takes the command but stays in one-key mode.
    clock.clock.After(2000, [this] { EditSim([](SimState& s) { s.switchMode = 0; }); });
    // The click checks this radio by itself. The scheduled edit resets the mode at 2000 ms, the
    // length of the page's wait, so the read-back finds mode 0 and the page has to undo the check.
    QTest::mouseClick(Radio(QStringLiteral("preselectSwitch")), Qt::LeftButton);
    Settle();
    EXPECT_EQ(link->switchMode, 0);
    EXPECT_TRUE(Shown(Button("auto")));
    EXPECT_FALSE(Shown(Button("take")));
    EXPECT_TRUE(Radio(QStringLiteral("oneKeySwitch"))->isChecked());
    EXPECT_FALSE(Radio(QStringLiteral("preselectSwitch"))->isChecked());
}

TEST_F(MosaicInput, BusyRadioPutsTheChecksBack) {
    Open({}, Inputs(kInputV1, kInputHdmi, 0));
    MakeBusy();
    // Qt moves the check as part of the click, before the processor has answered. The page must
    // restore it, or the radios would show a mode that was not sent.
    Radio(QStringLiteral("preselectSwitch"))->click();
    Settle();
    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Device working")});
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
    EXPECT_TRUE(Radio(QStringLiteral("oneKeySwitch"))->isChecked());
    EXPECT_FALSE(Radio(QStringLiteral("preselectSwitch"))->isChecked());
}

TEST_F(MosaicInput, InputCodeOutsideTheTableLatchesNothing) {
    // The buttons cover codes 0 to 5, so 7 and 9 have neither a button nor a name, and the caption
    // ends after its colon.
    Open({}, Inputs(7, 9, 1));
    EXPECT_TRUE(Latched("input", 6).empty());
    EXPECT_EQ(Label("currentInput")->text(), QStringLiteral("Curr. input:  "));
}

TEST_F(MosaicInput, MemoryRecallReadsEverythingBack) {
    Open({}, [](SimState& s) {
        s.windowIndex = 1;
        // A slot is memory index * 4 + output index, here 1 * 4 + 1 = 5. The page opens on memory
        // 0, so these values reach the fields through the recall.
        s.inputWindow[5] = {700, 500, 132, 18};
    });
    EXPECT_EQ(Latched("preset", 4), std::vector<int>{0});
    Press("preset1");
    EXPECT_EQ(Frames(),
              (std::vector<Frame>{kProbe, MakeFrame({0x10, 0x01}), Read(0x00), Read(0x08),
                                  Read(0x09, 5), Read(0x0A, 5), Read(0x0B, 5), Read(0x0C, 5)}));
    EXPECT_EQ(LongWaits(), std::vector<int>{500});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Getting data")});
    EXPECT_EQ(link->presetIndex, 1);
    EXPECT_EQ(Latched("preset", 4), std::vector<int>{1});
    // The fields show the starts less an offset of 32 and 8: 132 - 32 = 100 and 18 - 8 = 10. Width
    // and height appear as stored.
    EXPECT_EQ(Fields(Mosaic::kInputWindow), (std::vector<QString>{"700", "500", "100", "10"}));
}

TEST_F(MosaicInput, BusyMemoryKeepsTheOneInUse) {
    Open();
    MakeBusy();
    Press("preset2");
    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Device working")});
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
    EXPECT_EQ(link->presetIndex, 0);
    EXPECT_EQ(Latched("preset", 4), std::vector<int>{0});
}

TEST_F(MosaicInput, CaptionsOfTheOperatingControls) {
    for (int language : {0, 1}) {
        SimOptions options;
        options.language = language;
        Open(options);
        const bool zh = language != 0;
        EXPECT_EQ(Radio(QStringLiteral("oneKeySwitch"))->text(),
                  zh ? QStringLiteral("一键直接切换") : QStringLiteral("One Key Switch"));
        EXPECT_EQ(Radio(QStringLiteral("preselectSwitch"))->text(),
                  zh ? QStringLiteral("预选+TAKE切换") : QStringLiteral("Pre.+TAKE Switch"));
        EXPECT_EQ(Label("switchModeLabel")->text(),
                  zh ? QStringLiteral("切换模式") : QStringLiteral("Switch Mode"));
        EXPECT_EQ(Label("presetLabel")->text(),
                  zh ? QStringLiteral("显示模式") : QStringLiteral("Dis. Mode"));
        // Takes the page down before the next language opens a new one. GoogleTest runs TearDown
        // again after the body, so it must bear a second call.
        TearDown();
    }
}

}  // namespace
