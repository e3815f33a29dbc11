// The shared mode-page pieces composed as a page without PIP composes them: input switching
// without a status read after the switch, and a memory row without busy check.

#include <QRadioButton>
#include <QWidget>

#include "background_operation.h"
#include "common/input_switch.h"
#include "common/preset_row.h"
#include "common_page_fixture.h"
#include "round_button.h"

namespace {

constexpr int kHdmi = 1;
constexpr int kV1 = 5;
constexpr int kRecallWaitMs = 1500;

const Frame kProbe = MakeFrame({0xFE, 0x00, 0x00});

class CommonModePieces : public PageFixture {
protected:
    void Open(int switchMode) {
        ConnectSim({}, [switchMode](SimState& s) {
            s.windowInput = {kV1, kHdmi, 0, 0};
            s.switchMode = switchMode;
        });
        operations = std::make_unique<CBackgroundOperation>(&page);
        inputs = std::make_unique<CInputSwitch>(style, &page, *operations, CInputSwitch::Options{});
        presets = std::make_unique<CPresetRow>(
            style, &page, *operations,
            CPresetRow::Options{.probe = false,
                                .waitMs = [] { return kRecallWaitMs; },
                                .refreshPage = [this] { ++refreshes; }});
        inputs->UpdateInputIndicators();
        ClearSeen();
    }

    void ClosePage() override {
        presets.reset();
        inputs.reset();
        operations.reset();
    }

    void Settle() {
        operations->WaitForWorker();
        QCoreApplication::processEvents();
    }

    QWidget page;
    CRoundButtonStyle style;
    std::unique_ptr<CBackgroundOperation> operations;
    std::unique_ptr<CInputSwitch> inputs;
    std::unique_ptr<CPresetRow> presets;
    int refreshes = 0;
};

TEST_F(CommonModePieces, SwitchWithoutStatusReadOnlyWaits) {
    Open(0);
    inputs->row.At(kHdmi)->click();
    Settle();
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x01, 0x00, kHdmi})}));
    EXPECT_EQ(LongWaits(), std::vector<int>{5000});
    EXPECT_EQ(link->windowInput[0], kHdmi);
    EXPECT_EQ(link->windowInput[1], kV1);
    EXPECT_TRUE(inputs->row.At(kHdmi)->latched());
    EXPECT_FALSE(inputs->row.At(kV1)->latched());
}

// Without a page routine for the mode, the radios show AUTO or TAKE themselves.
TEST_F(CommonModePieces, OneKeyRadioShowsAutoAndPutsTakeAway) {
    Open(1);
    inputs->ShowAutoOrTake();
    EXPECT_TRUE(inputs->takeButton->isVisibleTo(&page));
    EXPECT_TRUE(inputs->takeButton->latched());
    inputs->oneKeyRadio->click();
    Settle();
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x00, 0x00})}));
    EXPECT_EQ(link->switchMode, 0);
    EXPECT_TRUE(inputs->autoButton->isVisibleTo(&page));
    EXPECT_FALSE(inputs->takeButton->isVisibleTo(&page));
    EXPECT_FALSE(inputs->takeButton->latched());
}

TEST_F(CommonModePieces, MemoryRowWithoutProbeRecallsWithThePagesWait) {
    Open(0);
    GoSilent();
    presets->buttons.At(2)->click();
    Settle();
    ASSERT_FALSE(Commands().empty());
    EXPECT_EQ(Commands()[0], MakeFrame({0x10, 0x02}));
    ASSERT_FALSE(LongWaits().empty());
    EXPECT_EQ(LongWaits()[0], kRecallWaitMs);
    EXPECT_EQ(link->presetIndex, 2);
    EXPECT_TRUE(presets->buttons.At(2)->latched());
    // The read-back got no answer: no refresh from it, and the operator hears why.
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Device working")});
    ClearSeen();
    GoSilent(false);
    presets->buttons.At(1)->click();
    Settle();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(refreshes, 1);
}

}  // namespace
