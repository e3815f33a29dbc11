// The memory row composed as a page without PIP composes it: without a busy check, with the
// page's own wait. The input switching of the mode pages is in input_switch_suite_test.cpp.

#include <QWidget>

#include "background_operation.h"
#include "common/preset_row.h"
#include "common_page_fixture.h"
#include "round_button.h"

namespace {

constexpr int kRecallWaitMs = 1500;

class CommonModePieces : public PageFixture {
protected:
    void Open() {
        ConnectSim();
        operations = std::make_unique<CBackgroundOperation>(&page);
        presets = std::make_unique<CPresetRow>(
            style, &page, *operations,
            CPresetRow::Options{.probe = false,
                                .waitMs = [] { return kRecallWaitMs; },
                                .refreshPage = [this] { ++refreshes; }});
        ClearSeen();
    }

    void ClosePage() override {
        presets.reset();
        operations.reset();
    }

    void Settle() {
        operations->WaitForWorker();
        QCoreApplication::processEvents();
    }

    QWidget page;
    CRoundButtonStyle style;
    std::unique_ptr<CBackgroundOperation> operations;
    std::unique_ptr<CPresetRow> presets;
    int refreshes = 0;
};

TEST_F(CommonModePieces, MemoryRowWithoutProbeRecallsWithThePagesWait) {
    Open();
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
