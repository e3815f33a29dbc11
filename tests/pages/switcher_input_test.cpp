// The first input row, TAKE, AUTO and the two switching modes of the Switcher page.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "escape_on_show.h"
#include "frame.h"
#include "send_click.h"
#include "switcher_fixture.h"

namespace {

// Follows input changes, TAKE, AUTO and the two switching modes from a click to the frames on the
// wire and back to the page. An action normally begins with a probe; if the processor is busy or
// gone, a message appears and nothing changes. Otherwise the command is sent, longer operations
// wait behind a progress dialog, and most of them end with a status read that corrects the link's
// record. Buttons, labels and latches are then compared with that record, whose window 0 is the
// current input and window 1 the other or preselected one.
constexpr int kSdi = 0;
constexpr int kHdmi = 1;
constexpr int kDvi = 2;
constexpr int kVga = 3;
// The codes are also the numbers in the button names, so "input3" is VGA and "input5" is V1.
constexpr int kV1 = 5;

// The same frame serves as busy check before an action and as status read after it, which is why
// it can appear twice in one expected list.
const Frame kProbe = MakeFrame({0xFE, 0x00, 0x00});

// Builds the function that prepares the simulator before the page opens. The values are captured
// by copy, since the function runs after this call has returned.
std::function<void(SimState&)> Inputs(int current, int other, int switchMode = 0, int pip = 0) {
    return [=](SimState& s) {
        s.windowInput = {current, other, 0, 0};
        s.switchMode = switchMode;
        s.pipEnabled = pip;
    };
}

class SwitcherInput : public SwitcherFixture {};

// The press is dropped before the probe, so a silent processor cannot cause a busy message here.
TEST_F(SwitcherInput, CurrentInputButtonDoesNothingEvenWhileBusy) {
    Open({}, Inputs(kHdmi, kDvi));
    for (bool silent : {false, true}) {
        GoSilent(silent);
        Input(kHdmi)->click();
        Settle();
        EXPECT_TRUE(Frames().empty());
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(watcher.shown.isEmpty());
        EXPECT_EQ(Latched("input", 6), std::vector<int>{kHdmi});
    }
}

// HDMI was current and DVI the other input. After the switch VGA is current and HDMI takes the
// other place, so DVI drops out of the record.
TEST_F(SwitcherInput, OneKeySwitchSendsInputWaitsAndReadsStatus) {
    Open({}, Inputs(kHdmi, kDvi));
    Press("input3");

    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x01, 0x00, kVga}), kProbe}));
    EXPECT_EQ(LongWaits(), std::vector<int>{5000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Switching signal input")});
    EXPECT_EQ(link->windowInput[0], kVga);
    EXPECT_EQ(link->windowInput[1], kHdmi);
    EXPECT_EQ(Latched("input", 6), std::vector<int>{kVga});
    // VGA is now current in one-key mode: AUTO can be used.
    EXPECT_TRUE(Button("auto")->isEnabled());
    EXPECT_FALSE(Label("currentInput")->isVisibleTo(page.get()));
}

// No answer to the probe counts as busy. The record and the latch keep HDMI, because they change
// only after the probe has succeeded.
TEST_F(SwitcherInput, BusyProbeShowsMessageAndChangesNothing) {
    Open({}, Inputs(kHdmi, kDvi));
    GoSilent();
    Press("input0");

    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Device working")});
    EXPECT_EQ(messages[0].title, QStringLiteral("System information"));
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(watcher.shown.isEmpty());
    EXPECT_EQ(link->windowInput[0], kHdmi);
    EXPECT_EQ(Latched("input", 6), std::vector<int>{kHdmi});
}

// The processor closed the connection: the probe says so at once, in either language, and
// the link no longer counts as connected. A processor that merely stays silent is busy (above).
TEST_F(SwitcherInput, LostLinkAsksToOpenTheCommunication) {
    // Each pass connects and opens anew, since the first pass ends with a closed link.
    for (int language : {0, 1}) {
        SimOptions options;
        options.language = language;
        Open(options, Inputs(kHdmi, kDvi));
        SimOptions dropping = sim->Options();
        dropping.dropAfterFrames = 0;  // the next frame closes the connection, unanswered
        sim->SetOptions(dropping);
        Press("input0");

        ASSERT_EQ(messages.size(), 1u) << language;
        EXPECT_EQ(messages[0].text, language != 0
                                        ? QStringLiteral("请先打开通讯")
                                        : QStringLiteral("Please open the communication"));
        EXPECT_EQ(link->connected, 0);
        EXPECT_EQ(link->transport, nullptr);
        // The hang-up cuts the reply polls short (it may take a poll to arrive).
        const int polls = clock.clock.Count(kReplyPollMs);
        EXPECT_LT(polls, kReplyPolls);
        EXPECT_TRUE(watcher.shown.isEmpty());
        EXPECT_EQ(link->windowInput[0], kHdmi);
        EXPECT_EQ(Latched("input", 6), std::vector<int>{kHdmi});
        // Later actions do not wait either.
        Press("input2");
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].text, messages[0].text);
        // The count has not grown: with the transport gone, the second press fails at once without
        // polling.
        EXPECT_EQ(clock.clock.Count(kReplyPollMs), polls);
        // Closes the page of this language before the next pass opens another one.
        page.reset();
    }
}

TEST_F(SwitcherInput, BusyMessageInChineseWhenTheProcessorSaysSo) {
    SimOptions options;
    options.language = 1;
    Open(options, Inputs(kHdmi, kDvi));
    // A processor that answers with r4 = 0 is working.
    SimOptions busy = sim->Options();
    // The busy time must be set before the command below starts the work; it is long enough for
    // the press to fall within it.
    busy.busyMs = 600000;
    sim->SetOptions(busy);
    // Hands the adjustment command straight to the simulator, past the page, so the processor is
    // already working when the page asks. ClearSeen then removes what this has left behind.
    sim->HandleFrame(MakeFrame({0x17}));
    ClearSeen();
    Press("input0");

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("系统忙"));
    EXPECT_EQ(messages[0].title, QStringLiteral("系统信息"));
    EXPECT_TRUE(messages[0].chinese);
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
}

// In this mode a press changes window 1 and leaves V1 on air. Latched lists buttons by number, so
// HDMI (1) comes before V1 (5) although V1 is the current input.
TEST_F(SwitcherInput, PreselectModePreselectsAndShowsBothInputs) {
    Open({}, Inputs(kV1, kSdi, 1));
    Press("input1");

    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame({0x01, 0x00, kHdmi})});
    EXPECT_EQ(link->windowInput[0], kV1);
    EXPECT_EQ(link->windowInput[1], kHdmi);
    EXPECT_EQ(Latched("input", 6), (std::vector<int>{kHdmi, kV1}));
    EXPECT_TRUE(Label("currentInput")->isVisibleTo(page.get()));
    EXPECT_EQ(Label("currentInput")->text(), QStringLiteral("Curr. input:  V1"));
    EXPECT_EQ(Label("preselectedInput")->text(), QStringLiteral("Pre. input:  HDMI"));

    // The preselected input again: a probe, then only the highlights.
    ClearSeen();
    Press("input1");
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
    EXPECT_TRUE(watcher.shown.isEmpty());
    EXPECT_EQ(Latched("input", 6), (std::vector<int>{kHdmi, kV1}));
}

// The command carries no input codes; the processor swaps its own pair, and the status read after
// the 2000 ms wait brings the result into the record.
TEST_F(SwitcherInput, TakeSwapsCurrentAndPreselected) {
    Open({}, Inputs(kV1, kHdmi, 1));
    EXPECT_TRUE(Button("take")->isVisibleTo(page.get()));
    EXPECT_TRUE(Button("take")->latched());
    EXPECT_FALSE(Button("auto")->isVisibleTo(page.get()));
    Press("take");

    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x02}), kProbe}));
    EXPECT_EQ(LongWaits(), std::vector<int>{2000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Proceeding.......")});
    EXPECT_EQ(link->windowInput[0], kHdmi);
    EXPECT_EQ(link->windowInput[1], kV1);
    EXPECT_EQ(Label("currentInput")->text(), QStringLiteral("Curr. input:  HDMI"));
    EXPECT_EQ(Label("preselectedInput")->text(), QStringLiteral("Pre. input:  V1"));
}

// The simulator is changed behind the link's back to DVI current and V1 preselected, so its swap
// yields V1 and DVI. A page that merely swapped its own record would show HDMI as current.
TEST_F(SwitcherInput, TakeFollowsTheStatusReadWhenTheProcessorDisagrees) {
    Open({}, Inputs(kV1, kHdmi, 1));
    // The processor lost the preselection: TAKE leaves V1 on air and DVI preselected.
    EditSim([](SimState& s) { s.windowInput = {kDvi, kV1, 0, 0}; });
    Press("take");
    EXPECT_EQ(link->windowInput[0], kV1);
    EXPECT_EQ(link->windowInput[1], kDvi);
    EXPECT_EQ(Latched("input", 6), (std::vector<int>{kDvi, kV1}));
}

TEST_F(SwitcherInput, TakeInOneKeyModeOnlyProbes) {
    Open({}, Inputs(kV1, kHdmi, 0));
    // Called directly because the TAKE button is hidden in one-key mode; the handler has to check
    // the mode itself.
    page->InputsForTest().OnTake();
    Settle();
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
    EXPECT_TRUE(watcher.shown.isEmpty());
}

// One combination of mode, PIP and current input, with the state expected of AUTO.
struct AutoCase {
    int switchMode;
    int pip;
    int current;
    bool enabled;
};

void PrintTo(const AutoCase& c, std::ostream* os) {
    *os << "mode " << c.switchMode << " pip " << c.pip << " input " << c.current;
}

class SwitcherAutoEnabled : public SwitcherFixture,
                            public ::testing::WithParamInterface<AutoCase> {};

// The first case meets all three conditions and each of the others breaks exactly one, so a
// condition that is ignored fails its own case.
TEST_P(SwitcherAutoEnabled, OnlyInOneKeyModeWithoutPipOnVga) {
    const AutoCase& c = GetParam();
    Open({}, Inputs(c.current, kHdmi, c.switchMode, c.pip));
    EXPECT_EQ(Button("auto")->isEnabled(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitcherAutoEnabled,
                         ::testing::Values(AutoCase{0, 0, kVga, true}, AutoCase{0, 0, kDvi, false},
                                           AutoCase{1, 0, kVga, false},
                                           AutoCase{0, 1, kVga, false}));

// Unlike an input switch, the adjustment ends without a status read: the list holds the probe and
// 0x17 alone.
TEST_F(SwitcherInput, AutoOnVgaRunsTheAdjustmentForAMinute) {
    Open({}, Inputs(kVga, kHdmi));
    Press("auto");
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x17})}));
    EXPECT_EQ(LongWaits(), std::vector<int>{60000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("VGA checking")});
    EXPECT_FALSE(Button("auto")->latched());
}

// After Escape the page looks idle while the adjustment's minute runs on. Clicks there bring
// the dialog back and are dropped: no effect is sent, now or when the minute is over.
TEST_F(SwitcherInput, ClicksWhileAnEscapedOperationRunsSendNothing) {
    Open({}, Inputs(kVga, kHdmi));
    const int effect = link->transitionEffect;
    // The dialog belongs to the page's operations and is reused, so its visibility can still be
    // checked after the operation has ended.
    CProgress& progress = page->OperationsForTest().Progress();
    EscapeOnShow escape(&progress);
    Button("auto")->click();
    // The click has returned while the minute is still running; the presses below depend on that.
    ASSERT_TRUE(page->OperationsForTest().Running());
    ASSERT_EQ(watcher.shown.size(), 1);

    SendClick(Button("effect2"));  // Fade
    SendClick(Button("effect4"));  // Slip:L->R
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(Button("effect5"), &space);
    // The first click brought the dialog back; it stays until the adjustment is over.
    while (page->OperationsForTest().Running()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
    // Three attempts follow, yet the dialog is shown just once more, by the first of them.
    EXPECT_EQ(watcher.shown,
              (QStringList{QStringLiteral("VGA checking"), QStringLiteral("VGA checking")}));
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame({0x17})});
    EXPECT_EQ(link->transitionEffect, effect);
    // The dropped clicks neither restart nor lengthen the wait.
    EXPECT_EQ(LongWaits(), std::vector<int>{60000});

    // Once it is over, a click does what it says.
    SendClick(Button("effect2"));
    EXPECT_EQ(Commands(), (std::vector<Frame>{MakeFrame({0x17}), MakeFrame({0x03, 0, 1, 2})}));
}

TEST_F(SwitcherInput, AutoWithoutVgaExplainsAndSendsNothing) {
    Open({}, Inputs(kHdmi, kDvi));
    // Called directly because AUTO is disabled for HDMI. The probe still goes first, so a busy
    // processor would be reported before the wrong input.
    page->InputsForTest().OnAuto();
    Settle();
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
    EXPECT_EQ(MessageTexts(messages),
              QStringList{QStringLiteral("This function is only available for VGA signal input")});
}

// Going to one-key mode needs neither a wait nor a status read, so the page changes right after
// the command: AUTO replaces TAKE and the two input labels disappear.
TEST_F(SwitcherInput, OneKeyRadioSendsAtOnceWithoutProgress) {
    Open({}, Inputs(kV1, kHdmi, 1));
    Radio(QStringLiteral("oneKeySwitch"))->click();
    Settle();
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x00, 0x00})}));
    EXPECT_TRUE(LongWaits().empty());
    EXPECT_TRUE(watcher.shown.isEmpty());
    EXPECT_EQ(link->switchMode, 0);
    EXPECT_TRUE(Button("auto")->isVisibleTo(page.get()));
    EXPECT_FALSE(Button("take")->isVisibleTo(page.get()));
    EXPECT_FALSE(Label("currentInput")->isVisibleTo(page.get()));
    EXPECT_EQ(Latched("input", 6), std::vector<int>{kV1});
}

// The opposite direction waits 2000 ms and reads the status before TAKE and the preselected input,
// HDMI, are shown.
TEST_F(SwitcherInput, PreselectRadioRunsInTheBackgroundAndShowsTake) {
    Open({}, Inputs(kV1, kHdmi, 0));
    Radio(QStringLiteral("preselectSwitch"))->click();
    Settle();
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x00, 0x01}), kProbe}));
    EXPECT_EQ(LongWaits(), std::vector<int>{2000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Proceeding.......")});
    EXPECT_EQ(link->switchMode, 1);
    EXPECT_TRUE(Button("take")->isVisibleTo(page.get()));
    EXPECT_TRUE(Button("take")->latched());
    EXPECT_FALSE(Button("auto")->isVisibleTo(page.get()));
    EXPECT_EQ(Label("preselectedInput")->text(), QStringLiteral("Pre. input:  HDMI"));
}

// Qt moves the check on the click itself, before the probe is answered. A refused change therefore
// has to put it back, or the page would show a mode the processor is not in.
TEST_F(SwitcherInput, BusyRadioPutsTheChecksBack) {
    Open({}, Inputs(kV1, kHdmi, 0));
    GoSilent();
    Radio(QStringLiteral("preselectSwitch"))->click();
    Settle();
    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Device working")});
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(Radio(QStringLiteral("oneKeySwitch"))->isChecked());
    EXPECT_FALSE(Radio(QStringLiteral("preselectSwitch"))->isChecked());
}

// Codes 7 and 9 lie beyond input0 to input5. The label keeps its fixed part and leaves the name
// empty.
TEST_F(SwitcherInput, InputCodeOutsideTheTableLatchesNothing) {
    Open({}, Inputs(7, 9, 1));
    EXPECT_TRUE(Latched("input", 6).empty());
    EXPECT_EQ(Label("currentInput")->text(), QStringLiteral("Curr. input:  "));
}

}  // namespace
