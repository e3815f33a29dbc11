// The input row, TAKE, AUTO and the two switch-mode radios as every page that composes them
// behaves: one suite, run once per page of PagesWithInputSwitch, whose columns say what
// differs from page to page.

#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "background_operation.h"
#include "codes.h"
#include "common/input_switch.h"
#include "common_page_fixture.h"
#include "frame.h"
#include "mosaic/mosaic.h"
#include "round_button.h"
#include "switcher/switcher_page.h"

namespace {

struct InputSwitchPage {
    const char* name;
    int appMode;  // an App. Mode that opens the page, as an index
    // Whether the 5 s wait after a switch is followed by a status read.
    bool statusReadAfterSwitch;
    // Whether the page shows AUTO or TAKE itself after the switch mode changed (with what
    // follows PIP there); else the piece does, and unlatches the TAKE it hides.
    bool ownModeRoutine;
    std::function<std::unique_ptr<QWidget>()> open;
    std::function<CInputSwitch&(QWidget&)> inputs;
    std::function<CBackgroundOperation&(QWidget&)> operations;
};

template <class Page>
InputSwitchPage PageRow(const char* name, int appMode, bool statusReadAfterSwitch,
                        bool ownModeRoutine) {
    return {name,
            appMode,
            statusReadAfterSwitch,
            ownModeRoutine,
            [] { return std::unique_ptr<QWidget>(new Page(nullptr)); },
            [](QWidget& page) -> CInputSwitch& { return static_cast<Page&>(page).InputsForTest(); },
            [](QWidget& page) -> CBackgroundOperation& {
                return static_cast<Page&>(page).OperationsForTest();
            }};
}

std::vector<InputSwitchPage> PagesWithInputSwitch() {
    return {
        // The switcher reads the status after the wait; a mosaic processor answers a switch
        // by itself.
        PageRow<CSizeSet>("Switcher", 0, true, true),
        PageRow<Mosaic>("Mosaic", 1, false, false),
    };
}

void PrintTo(const InputSwitchPage& page, std::ostream* os) {
    *os << page.name;
}

// The busy check and the status read ask the same question.
const Frame kProbe = MakeFrame({0xFE, 0x00, 0x00});
const Frame kStatusRead = kProbe;

// The two ways a processor is not ready for a command.
enum class Busy {
    kSilent,   // it answers nothing
    kWorking,  // it answers that it is working
};

const char* BusyName(Busy busy) {
    return busy == Busy::kSilent ? "silent" : "working";
}

class InputSwitchSuite : public PageControls,
                         public ::testing::WithParamInterface<InputSwitchPage> {
protected:
    void ClosePage() override { page.reset(); }
    QWidget* PageWidget() override { return page.get(); }
    void Settle() override {
        GetParam().operations(*page).WaitForWorker();
        QCoreApplication::processEvents();
    }

    // The page opened on a processor with `current` on air and `other` as the other input
    // (preselected in preselect mode).
    void Open(int current, int other, int switchMode = 0, int language = 0) {
        SimOptions options;
        options.appMode = GetParam().appMode;
        options.language = language;
        ConnectSim(options, [=](SimState& s) {
            s.windowInput = {current, other, 0, 0};
            s.switchMode = switchMode;
            s.pipEnabled = 0;
        });
        ASSERT_EQ(link->appMode, GetParam().appMode);
        page = GetParam().open();
        ClearSeen();
    }

    void MakeBusy(Busy busy) { busy == Busy::kSilent ? GoSilent() : MakeWorking(); }

    CInputSwitch& Inputs() { return GetParam().inputs(*page); }

    std::vector<int> LatchedInputs() { return Latched(QStringLiteral("input"), kInputCount); }

    // What a switch sends: the busy check, the command, and the page's status read if any.
    std::vector<Frame> SwitchFrames(const Frame& command) {
        std::vector<Frame> frames{kProbe, command};
        if (GetParam().statusReadAfterSwitch) {
            frames.push_back(kStatusRead);
        }
        return frames;
    }

    std::unique_ptr<QWidget> page;
};

TEST_P(InputSwitchSuite, CurrentInputButtonDoesNothingEvenWhileBusy) {
    for (std::optional<Busy> busy :
         {std::optional<Busy>(), std::optional(Busy::kSilent), std::optional(Busy::kWorking)}) {
        SCOPED_TRACE(busy ? BusyName(*busy) : "ready");
        Open(kInputHdmi, kInputDvi);
        if (busy) {
            MakeBusy(*busy);
        }
        Press(QStringLiteral("input%1").arg(kInputHdmi));
        EXPECT_TRUE(Frames().empty());
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(watcher.shown.isEmpty());
        EXPECT_EQ(LatchedInputs(), std::vector<int>{kInputHdmi});
        TearDown();
    }
}

TEST_P(InputSwitchSuite, OneKeySwitchSendsTheInputAndWaits) {
    Open(kInputHdmi, kInputDvi);
    EXPECT_FALSE(Button("auto")->isEnabled());
    Press("input3");

    EXPECT_EQ(Frames(), SwitchFrames(MakeFrame({0x01, 0x00, kInputVga})));
    EXPECT_EQ(LongWaits(), std::vector<int>{5000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Switching signal input")});
    EXPECT_EQ(link->windowInput[0], kInputVga);
    EXPECT_EQ(link->windowInput[1], kInputHdmi);
    EXPECT_EQ(LatchedInputs(), std::vector<int>{kInputVga});
    // VGA is now current in one-key mode: AUTO can be used.
    EXPECT_TRUE(Button("auto")->isEnabled());
    EXPECT_FALSE(Shown(Label("currentInput")));
}

TEST_P(InputSwitchSuite, BusyProcessorShowsTheMessageAndChangesNothing) {
    for (Busy busy : {Busy::kSilent, Busy::kWorking}) {
        SCOPED_TRACE(BusyName(busy));
        Open(kInputHdmi, kInputDvi);
        MakeBusy(busy);
        Press("input0");
        EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Device working")});
        EXPECT_EQ(messages[0].title, QStringLiteral("System information"));
        EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
        EXPECT_TRUE(watcher.shown.isEmpty());
        EXPECT_EQ(link->windowInput[0], kInputHdmi);
        EXPECT_EQ(LatchedInputs(), std::vector<int>{kInputHdmi});
        TearDown();
    }
}

TEST_P(InputSwitchSuite, BusyMessageInChineseWhenTheProcessorSaysSo) {
    Open(kInputHdmi, kInputDvi, 0, 1);
    MakeBusy(Busy::kWorking);
    Press("input0");

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("系统忙"));
    EXPECT_EQ(messages[0].title, QStringLiteral("系统信息"));
    EXPECT_TRUE(messages[0].chinese);
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
}

// The processor closed the connection: the probe says so at once, in either language, and
// the link no longer counts as connected. A processor that merely stays silent is busy (above).
TEST_P(InputSwitchSuite, LostLinkAsksToOpenTheCommunication) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        Open(kInputHdmi, kInputDvi, 0, language);
        SimOptions dropping = sim->Options();
        dropping.dropAfterFrames = 0;  // the next frame closes the connection, unanswered
        sim->SetOptions(dropping);
        Press("input0");

        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, language != 0
                                        ? QStringLiteral("请先打开通讯")
                                        : QStringLiteral("Please open the communication"));
        EXPECT_EQ(link->connected, 0);
        EXPECT_EQ(link->transport, nullptr);
        // The hang-up cuts the reply polls short (it may take a poll to arrive).
        const int polls = clock.clock.Count(kReplyPollMs);
        EXPECT_LT(polls, kReplyPolls);
        EXPECT_TRUE(watcher.shown.isEmpty());
        EXPECT_EQ(link->windowInput[0], kInputHdmi);
        EXPECT_EQ(LatchedInputs(), std::vector<int>{kInputHdmi});
        // Later actions do not wait either.
        Press("input2");
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].text, messages[0].text);
        EXPECT_EQ(clock.clock.Count(kReplyPollMs), polls);
        TearDown();
    }
}

TEST_P(InputSwitchSuite, PreselectModePreselectsAndTheSameButtonSendsNothingMore) {
    Open(kInputV1, kInputSdi, 1);
    Press("input1");
    EXPECT_EQ(Frames(), SwitchFrames(MakeFrame({0x01, 0x00, kInputHdmi})));
    EXPECT_EQ(LongWaits(), std::vector<int>{5000});
    EXPECT_EQ(link->windowInput[0], kInputV1);
    EXPECT_EQ(link->windowInput[1], kInputHdmi);
    EXPECT_EQ(LatchedInputs(), (std::vector<int>{kInputHdmi, kInputV1}));
    EXPECT_TRUE(Shown(Label("currentInput")));
    EXPECT_EQ(Label("currentInput")->text(), QStringLiteral("Curr. input:  V1"));
    EXPECT_EQ(Label("preselectedInput")->text(), QStringLiteral("Pre. input:  HDMI"));
    EXPECT_EQ(Label("currentInput")->font().pointSize(), 13);

    // The preselected input again: a probe, then only the highlights.
    ClearSeen();
    Press("input1");
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
    EXPECT_TRUE(watcher.shown.isEmpty());
    EXPECT_EQ(LatchedInputs(), (std::vector<int>{kInputHdmi, kInputV1}));
}

TEST_P(InputSwitchSuite, TakePutsThePreselectedInputOnAir) {
    Open(kInputV1, kInputHdmi, 1);
    EXPECT_TRUE(Shown(Button("take")));
    EXPECT_TRUE(Button("take")->latched());
    EXPECT_FALSE(Shown(Button("auto")));
    Press("take");

    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x02}), kStatusRead}));
    EXPECT_EQ(LongWaits(), std::vector<int>{2000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Proceeding.......")});
    EXPECT_EQ(link->windowInput[0], kInputHdmi);
    EXPECT_EQ(link->windowInput[1], kInputV1);
    EXPECT_EQ(Label("currentInput")->text(), QStringLiteral("Curr. input:  HDMI"));
    EXPECT_EQ(Label("preselectedInput")->text(), QStringLiteral("Pre. input:  V1"));
}

TEST_P(InputSwitchSuite, TakeFollowsTheStatusReadWhenTheProcessorDisagrees) {
    Open(kInputV1, kInputHdmi, 1);
    // The processor lost the preselection: TAKE leaves V1 on air and DVI preselected.
    EditSim([](SimState& s) { s.windowInput = {kInputDvi, kInputV1, 0, 0}; });
    Press("take");
    EXPECT_EQ(link->windowInput[0], kInputV1);
    EXPECT_EQ(link->windowInput[1], kInputDvi);
    EXPECT_EQ(LatchedInputs(), (std::vector<int>{kInputDvi, kInputV1}));
}

// TAKE is hidden in one-key mode; should its handler run all the same, it only probes.
TEST_P(InputSwitchSuite, TakeInOneKeyModeOnlyProbes) {
    Open(kInputV1, kInputHdmi, 0);
    Inputs().OnTake();
    Settle();
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
    EXPECT_TRUE(watcher.shown.isEmpty());
    EXPECT_TRUE(Button("take")->latched());
    EXPECT_FALSE(Shown(Button("take")));
}

TEST_P(InputSwitchSuite, AutoOnlyInOneKeyModeOnVga) {
    const struct {
        int switchMode;
        int current;
        bool enabled;
    } cases[] = {{0, kInputVga, true}, {0, kInputDvi, false}, {1, kInputVga, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.switchMode << " input " << c.current);
        Open(c.current, kInputHdmi, c.switchMode);
        EXPECT_EQ(Button("auto")->isEnabled(), c.enabled);
        TearDown();
    }
}

TEST_P(InputSwitchSuite, AutoOnVgaAdjustsForAMinute) {
    Open(kInputVga, kInputHdmi);
    ASSERT_TRUE(Button("auto")->isEnabled());
    Press("auto");
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x17})}));
    EXPECT_EQ(LongWaits(), std::vector<int>{60000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("VGA checking")});
    EXPECT_FALSE(Button("auto")->latched());
}

// AUTO is disabled without VGA; should its handler run all the same, it explains after the
// probe and sends nothing.
TEST_P(InputSwitchSuite, AutoWithAnotherInputExplainsAfterTheProbe) {
    Open(kInputHdmi, kInputDvi);
    Inputs().OnAuto();
    Settle();
    EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
    EXPECT_EQ(MessageTexts(messages),
              QStringList{QStringLiteral("This function is only available for VGA signal input")});
}

TEST_P(InputSwitchSuite, OneKeyRadioSendsAtOnceWithoutProgress) {
    Open(kInputV1, kInputHdmi, 1);
    Radio(QStringLiteral("oneKeySwitch"))->click();
    Settle();
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x00, 0x00})}));
    EXPECT_TRUE(LongWaits().empty());
    EXPECT_TRUE(watcher.shown.isEmpty());
    EXPECT_EQ(link->switchMode, 0);
    EXPECT_TRUE(Shown(Button("auto")));
    EXPECT_FALSE(Shown(Button("take")));
    if (!GetParam().ownModeRoutine) {
        EXPECT_FALSE(Button("take")->latched());
    }
    EXPECT_FALSE(Shown(Label("currentInput")));
    EXPECT_EQ(LatchedInputs(), std::vector<int>{kInputV1});
}

TEST_P(InputSwitchSuite, PreselectRadioRunsInTheBackgroundAndShowsTake) {
    Open(kInputV1, kInputHdmi, 0);
    Radio(QStringLiteral("preselectSwitch"))->click();
    Settle();
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x00, 0x01}), kStatusRead}));
    EXPECT_EQ(LongWaits(), std::vector<int>{2000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Proceeding.......")});
    EXPECT_EQ(link->switchMode, 1);
    EXPECT_TRUE(Shown(Button("take")));
    EXPECT_TRUE(Button("take")->latched());
    EXPECT_FALSE(Shown(Button("auto")));
    EXPECT_EQ(Label("preselectedInput")->text(), QStringLiteral("Pre. input:  HDMI"));
}

TEST_P(InputSwitchSuite, RadiosFollowTheModeTheProcessorReportsAfterPreselect) {
    Open(kInputV1, kInputHdmi, 0);
    // The processor takes the command but stays in one-key mode.
    clock.clock.After(2000, [this] { EditSim([](SimState& s) { s.switchMode = 0; }); });
    QTest::mouseClick(Radio(QStringLiteral("preselectSwitch")), Qt::LeftButton);
    Settle();
    EXPECT_EQ(link->switchMode, 0);
    EXPECT_TRUE(Shown(Button("auto")));
    EXPECT_FALSE(Shown(Button("take")));
    EXPECT_TRUE(Radio(QStringLiteral("oneKeySwitch"))->isChecked());
    EXPECT_FALSE(Radio(QStringLiteral("preselectSwitch"))->isChecked());
}

TEST_P(InputSwitchSuite, BusyRadioPutsTheChecksBack) {
    for (Busy busy : {Busy::kSilent, Busy::kWorking}) {
        SCOPED_TRACE(BusyName(busy));
        Open(kInputV1, kInputHdmi, 0);
        MakeBusy(busy);
        Radio(QStringLiteral("preselectSwitch"))->click();
        Settle();
        EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Device working")});
        EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
        EXPECT_TRUE(Radio(QStringLiteral("oneKeySwitch"))->isChecked());
        EXPECT_FALSE(Radio(QStringLiteral("preselectSwitch"))->isChecked());
        TearDown();
    }
}

TEST_P(InputSwitchSuite, InputCodeOutsideTheTableLatchesNothing) {
    Open(7, 9, 1);
    EXPECT_TRUE(LatchedInputs().empty());
    EXPECT_EQ(Label("currentInput")->text(), QStringLiteral("Curr. input:  "));
}

INSTANTIATE_TEST_SUITE_P(Pages, InputSwitchSuite, ::testing::ValuesIn(PagesWithInputSwitch()),
                         [](const ::testing::TestParamInfo<InputSwitchPage>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
