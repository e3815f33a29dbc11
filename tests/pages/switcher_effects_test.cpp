// Transition effect and time, and the captions that depend on the firmware version.

#include <QApplication>
#include <QKeyEvent>

#include "codes.h"
#include "escape_on_show.h"
#include "send_click.h"
#include "switcher_fixture.h"

namespace {

// Drives the Switcher page's effect and time buttons against a simulated processor and compares
// the bytes sent with the link's record and the latched buttons. A test prepares the simulator's
// state, opens the page, clears or silences the link where needed, presses a button and then reads
// back frames, messages, dialogs and long waits. Page construction also reads the firmware
// version, so the caption tests must set up their silence between connecting and building the
// page. The remaining cases check which wipes a resolution leaves enabled, clicks made during a
// running operation, and the texts in both languages.
class SwitcherEffects : public SwitcherFixture {};

// Time 0 cannot go with effect 2, so the press raises it to 1 and sends both values in one frame:
// 0x03, 0x00, time 1, effect 2. The simulator is silent, so the record and the latches must change
// without waiting for an answer.
TEST_F(SwitcherEffects, FadeLatchesOneSecondAndDisablesZero) {
    Open({}, [](SimState& s) {
        s.transitionEffect = 1;
        s.transitionTime = 0;
    });
    GoSilent();  // effects send without a busy check
    Press("effect2");

    EXPECT_EQ(Frames(), std::vector<Frame>{MakeFrame({0x03, 0x00, 0x01, 0x02})});
    EXPECT_TRUE(watcher.shown.isEmpty());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(link->transitionTime, 1);
    EXPECT_EQ(link->transitionEffect, 2);
    // Effect buttons are numbered 1 to 5 and time buttons 0 to 2, hence the extra starting number
    // for the effects.
    EXPECT_EQ(Latched("effect", 5, 1), std::vector<int>{2});
    EXPECT_EQ(Latched("time", 3), std::vector<int>{1});
    EXPECT_FALSE(Button("time0")->isEnabled());
    EXPECT_TRUE(Button("time1")->isEnabled());
    EXPECT_TRUE(Button("time2")->isEnabled());
}

// The reverse of the fade case: effect 1 forces the time from 2 down to 0, and time0 is then the
// one time button left enabled.
TEST_F(SwitcherEffects, CutLatchesZeroAndDisablesTheOthers) {
    Open({}, [](SimState& s) {
        s.transitionEffect = 4;
        s.transitionTime = 2;
    });
    Press("effect1");

    EXPECT_EQ(Frames(), std::vector<Frame>{MakeFrame({0x03, 0x00, 0x00, 0x01})});
    EXPECT_EQ(link->transitionTime, 0);
    EXPECT_EQ(Latched("effect", 5, 1), std::vector<int>{1});
    EXPECT_EQ(Latched("time", 3), std::vector<int>{0});
    EXPECT_TRUE(Button("time0")->isEnabled());
    EXPECT_FALSE(Button("time1")->isEnabled());
    EXPECT_FALSE(Button("time2")->isEnabled());
}

// A time press repeats the effect from the link's record, here 3, because the frame carries both
// values; without it the press would also change the effect.
TEST_F(SwitcherEffects, TimeButtonSendsTheTimeWithTheEffectInUse) {
    Open({}, [](SimState& s) {
        s.transitionEffect = 3;
        s.transitionTime = 1;
    });
    GoSilent();
    Press("time2");
    EXPECT_EQ(Frames(), std::vector<Frame>{MakeFrame({0x03, 0x00, 0x02, 0x03})});
    EXPECT_EQ(link->transitionTime, 2);
    EXPECT_EQ(Latched("time", 3), std::vector<int>{2});
    EXPECT_TRUE(messages.empty());
}

// Without PIP, effect 1 would leave just time0 enabled. PIP overrides that rule: all three times
// are enabled and all five effects disabled.
TEST_F(SwitcherEffects, WithPipEveryTimeIsOfferedAndNoEffect) {
    Open({}, [](SimState& s) {
        s.pipEnabled = 1;
        s.transitionEffect = 1;
    });
    for (int t = 0; t < 3; ++t) {
        EXPECT_TRUE(Button(QStringLiteral("time%1").arg(t))->isEnabled()) << t;
    }
    for (int e = 1; e <= 5; ++e) {
        EXPECT_FALSE(Button(QStringLiteral("effect%1").arg(e))->isEnabled()) << e;
    }
}

class SwitcherWipes : public SwitcherFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SwitcherWipes, WideAndTallTimingsDisableTheWipes) {
    const int resolution = GetParam();
    SimOptions options;
    options.resolution = resolution;
    Open(options);
    // Effects 3 to 5 are the wipes. Code 11 keeps them although its neighbours 10 and 12 do not,
    // so the rule is a list of codes and not a range.
    const bool wipes = !(resolution == 7 || resolution == 8 || resolution == 9 ||
                         resolution == 10 || resolution == 12);
    EXPECT_TRUE(Button("effect1")->isEnabled());
    EXPECT_TRUE(Button("effect2")->isEnabled());
    for (int e = 3; e <= 5; ++e) {
        EXPECT_EQ(Button(QStringLiteral("effect%1").arg(e))->isEnabled(), wipes) << e;
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, SwitcherWipes,
                         ::testing::Values(0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12));

// One firmware version and language with the caption expected on effect3; the caption is UTF-8
// text.
struct WipeCaptionCase {
    int version;  // -1: the processor does not answer the version read
    int language;
    const char* caption;
};

// GoogleTest finds this overload by the argument's type and prints it for a failing case instead
// of the raw bytes of the struct.
void PrintTo(const WipeCaptionCase& c, std::ostream* os) {
    *os << "version " << c.version << " language " << c.language;
}

class SwitcherWipeCaption : public SwitcherFixture,
                            public ::testing::WithParamInterface<WipeCaptionCase> {};

TEST_P(SwitcherWipeCaption, FirstWipeFollowsTheFirmwareVersion) {
    const WipeCaptionCase& c = GetParam();
    SimOptions options;
    options.language = c.language;
    // For the unanswered case the simulator still holds 115. An answer would give "Slip:M->B", so
    // the expected "Slip:R->L" shows that the page fell back on version 0.
    options.version = c.version < 0 ? 115 : c.version;
    ConnectSim(options);
    // The silence has to start after the connection is made and before the page is built, since
    // the constructor sends the version read. That is why this test does not go through Open.
    GoSilent(c.version < 0);
    page = std::make_unique<CSizeSet>(nullptr);
    EXPECT_EQ(page->firmwareVersion, c.version < 0 ? 0 : c.version);
    EXPECT_EQ(Button("effect3")->text(), QString::fromUtf8(c.caption));

    // The effect code is 3 whatever the caption.
    GoSilent(false);
    // Drops the frames of the construction, so that the list below holds the press alone.
    ClearSeen();
    Press("effect3");
    EXPECT_EQ(Frames(), std::vector<Frame>{MakeFrame({0x03, 0x00, 0x01, 0x03})});
}

// Versions 114 and 115 stand on either side of the change of caption; 116 shows that later ones
// keep the new text.
INSTANTIATE_TEST_SUITE_P(Versions, SwitcherWipeCaption,
                         ::testing::Values(WipeCaptionCase{115, 0, "Slip:M->B"},
                                           WipeCaptionCase{116, 1, "划像:中间->两边"},
                                           WipeCaptionCase{114, 0, "Slip:R->L"},
                                           WipeCaptionCase{114, 1, "划像:右->左"},
                                           WipeCaptionCase{-1, 0, "Slip:R->L"}));

// The exact list proves that no busy probe, 0xFE 0x00 0x00, goes out before the version read, and
// that the read costs a single wait of 1000 ms.
TEST_F(SwitcherEffects, VersionReadWaitsASecondWithoutProbing) {
    ConnectSim();
    ClearSeen();
    page = std::make_unique<CSizeSet>(nullptr);
    EXPECT_EQ(Frames(), std::vector<Frame>{MakeFrame({0xFE, 0x01, 0x00})});
    EXPECT_EQ(LongWaits(), std::vector<int>{1000});
}

// Time 3 is one past time2 and effect 0 is one before effect1, so both values miss their button
// groups by one.
TEST_F(SwitcherEffects, ValuesOutsideTheirGroupsLatchNothing) {
    Open({}, [](SimState& s) {
        s.transitionTime = 3;
        s.transitionEffect = 0;
    });
    EXPECT_TRUE(Latched("time", 3).empty());
    EXPECT_TRUE(Latched("effect", 5, 1).empty());
}

// After Escape the page looks idle while the adjustment's minute runs on. Clicks there bring
// the dialog back and are dropped: no effect is sent, now or when the minute is over.
TEST_F(SwitcherEffects, ClicksWhileAnEscapedOperationRunsSendNothing) {
    // AUTO is enabled for VGA as the current input, which makes it usable here as a long
    // operation.
    Open({}, [](SimState& s) { s.windowInput = {kInputVga, kInputHdmi, 0, 0}; });
    const int effect = link->transitionEffect;
    CProgress& progress = page->OperationsForTest().Progress();
    // Must exist before AUTO is clicked, because the dialog is shown during that click.
    EscapeOnShow escape(&progress);
    Button("auto")->click();
    // Without an operation still running and a dialog already shown once, the clicks below would
    // prove nothing.
    ASSERT_TRUE(page->OperationsForTest().Running());
    ASSERT_EQ(watcher.shown.size(), 1);

    SendClick(Button("effect2"));  // Fade
    SendClick(Button("effect4"));  // Slip:L->R
    // The keyboard is a second way to work a button. sendEvent delivers at once and does not take
    // ownership, so the event may live on the stack.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(Button("effect5"), &space);
    // The first click brought the dialog back; it stays until the adjustment is over.
    while (page->OperationsForTest().Running()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // One more pass delivers events still queued when the operation ended, so that a click merely
    // postponed would show up in the checks.
    QCoreApplication::processEvents();
    // The first entry comes from AUTO and the second from the first dropped click; the later click
    // and key add no third.
    EXPECT_EQ(watcher.shown,
              (QStringList{QStringLiteral("VGA checking"), QStringLiteral("VGA checking")}));
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame({0x17})});
    EXPECT_EQ(link->transitionEffect, effect);
    EXPECT_EQ(LongWaits(), std::vector<int>{60000});

    // Once it is over, a click does what it says.
    SendClick(Button("effect2"));
    // The list was not cleared, so the 0x17 of AUTO still comes first. The new frame is time 1
    // with effect 2.
    EXPECT_EQ(Commands(), (std::vector<Frame>{MakeFrame({0x17}), MakeFrame({0x03, 0, 1, 2})}));
}

// The expected texts of one language, in UTF-8; the strings are literals, so the pointers stay
// valid for the whole run.
struct CaptionCase {
    int language;
    const char* title;
    const char* effectLabel;
    const char* timeLabel;
    const char* modeLabel;
    const char* oneKey;
    const char* preselect;
    const char* cut;
    const char* inputCanvas;
    const char* outputCanvas;
    const char* save;
};

void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << "language " << c.language;
}

class SwitcherCaptions : public SwitcherFixture,
                         public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(SwitcherCaptions, InTheProcessorsLanguage) {
    const CaptionCase& c = GetParam();
    SimOptions options;
    options.language = c.language;
    Open(options);
    const auto text = [](const char* s) { return QString::fromUtf8(s); };
    EXPECT_EQ(Label("title")->text(), text(c.title));
    // The window names the page, as the other pages' windows do.
    EXPECT_EQ(page->windowTitle(), text(c.title));
    EXPECT_EQ(Radio(QStringLiteral("oneKeySwitch"))->text(), text(c.oneKey));
    EXPECT_EQ(Radio(QStringLiteral("preselectSwitch"))->text(), text(c.preselect));
    EXPECT_EQ(Button("effect1")->text(), text(c.cut));
    EXPECT_EQ(Label("inputCanvasCaption")->text(), text(c.inputCanvas));
    EXPECT_EQ(Label("outputCanvasCaption")->text(), text(c.outputCanvas));
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Button(QStringLiteral("save%1").arg(row))->text(), text(c.save));
        EXPECT_TRUE(Button(QStringLiteral("save%1").arg(row))->latched());
    }
    // These three captions are looked up by text among all the labels of the page, so the check
    // does not depend on object names.
    QStringList labels;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains(text(c.effectLabel)));
    EXPECT_TRUE(labels.contains(text(c.timeLabel)));
    EXPECT_TRUE(labels.contains(text(c.modeLabel)));
    // The title and input captions take their fonts by language.
    const QString face = QString::fromUtf8(c.language != 0 ? "微软雅黑" : "Verdana");
    // The face changes with the language while the point sizes, 15 and 13, stay the same.
    EXPECT_EQ(Label("title")->font().family(), face);
    EXPECT_EQ(Label("title")->font().pointSize(), 15);
    EXPECT_EQ(Label("currentInput")->font().pointSize(), 13);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SwitcherCaptions,
    ::testing::Values(CaptionCase{0, "App.Mode1（Switcher）", "Switch Effect", "Switch Time",
                                  "Switch Mode", "One Key Switch", "Pre.+TAKE Switch", "Cut", "In",
                                  "Out", "Save"},
                      CaptionCase{1, "应用模式1（切换器）", "切换效果", "切换时间", "切换模式",
                                  "一键直接切换", "预选+TAKE切换", "无缝直切", "输入", "输出",
                                  "保存"}));

}  // namespace
