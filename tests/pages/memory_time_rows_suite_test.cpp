// The memories M1..M4 and the switch times 0S/1S/2S as every page that composes them behaves:
// one suite per row, run once per page of PagesWithMemoryRow and PagesWithTimeRow, whose
// columns say what differs from page to page. What each page refreshes after a recall is
// tested with the page.

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "background_operation.h"
#include "common_page_fixture.h"
#include "frame.h"
#include "mosaic/mosaic.h"
#include "multi_image/multi_image_page.h"
#include "switcher/switcher_page.h"

namespace {

const Frame kProbe = MakeFrame({0xFE, 0x00, 0x00});
const QString kOpenFirst = QStringLiteral("Please open the communication");

struct RowPage {
    const char* name;
    int appMode;  // an App. Mode that opens the page, as an index
    // What the processor shows for the row to be offered whole on the page.
    std::function<void(SimState&)> prepare;
    std::function<std::unique_ptr<QWidget>()> open;
    std::function<CBackgroundOperation&(QWidget&)> operations;
};

template <class Page>
RowPage PageRow(const char* name, int appMode, std::function<void(SimState&)> prepare = {}) {
    return {name, appMode, std::move(prepare),
            [] { return std::unique_ptr<QWidget>(new Page(nullptr)); },
            [](QWidget& page) -> CBackgroundOperation& {
                return static_cast<Page&>(page).OperationsForTest();
            }};
}

struct MemoryRowPage {
    RowPage page;
    // Whether a press checks first that the processor is ready.
    bool probe;
    // The wait after the recall, by the record's switch time 0, 1, 2.
    std::array<int, 3> waitMs;
};

std::vector<MemoryRowPage> PagesWithMemoryRow() {
    return {
        // A mosaic processor recalls in a fixed time.
        {PageRow<Mosaic>("Mosaic", 1), true, {500, 500, 500}},
        // The Switcher shows its memories with PIP only.
        {PageRow<CSizeSet>("Switcher", 0, [](SimState& s) { s.pipEnabled = 1; }),
         true,
         {500, 1500, 2500}},
        // The multi-image modes recall without a busy check.
        {PageRow<COverlap>("MultiImageMode5", 4), false, {1000, 2000, 3000}},
        {PageRow<COverlap>("MultiImageMode6", 5), false, {1000, 2000, 3000}},
    };
}

struct TimeRowPage {
    RowPage page;
    // Command 0x03 as the page sends it for switch time t.
    std::function<Frame(int t)> transition;
};

std::vector<TimeRowPage> PagesWithTimeRow() {
    return {
        // The Switcher sends the effect in use with the time; with PIP every time is offered.
        {PageRow<CSizeSet>("Switcher", 0,
                           [](SimState& s) {
                               s.pipEnabled = 1;
                               s.transitionEffect = 3;
                           }),
         [](int t) {
             return MakeFrame({0x03, 0x00, t, 0x03});
         }},
        {PageRow<COverlap>("MultiImage", 4),
         [](int t) {
             return MakeFrame({0x03, 0x00, t, 0x00});
         }},
    };
}

void PrintTo(const MemoryRowPage& page, std::ostream* os) {
    *os << page.page.name;
}

void PrintTo(const TimeRowPage& page, std::ostream* os) {
    *os << page.page.name;
}

// The two ways a processor is not ready for a command.
enum class Busy {
    kSilent,   // it answers nothing
    kWorking,  // it answers that it is working
};

const char* BusyName(Busy busy) {
    return busy == Busy::kSilent ? "silent" : "working";
}

class RowSuite : public PageControls {
protected:
    virtual const RowPage& Row() const = 0;

    void ClosePage() override { page.reset(); }
    QWidget* PageWidget() override { return page.get(); }
    void Settle() override {
        Row().operations(*page).WaitForWorker();
        QCoreApplication::processEvents();
    }

    void Open(const std::function<void(SimState&)>& adjust = {}) {
        SimOptions options;
        options.appMode = Row().appMode;
        ConnectSim(options, [&](SimState& s) {
            if (Row().prepare) {
                Row().prepare(s);
            }
            if (adjust) {
                adjust(s);
            }
        });
        ASSERT_EQ(link->appMode, Row().appMode);
        page = Row().open();
        ClearSeen();
    }

    void MakeBusy(Busy busy) { busy == Busy::kSilent ? GoSilent() : MakeWorking(); }

    // Every number the page shows in its fields.
    std::vector<QString> FieldTexts() {
        std::vector<QString> texts;
        for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
            texts.push_back(field->text());
        }
        return texts;
    }

    std::unique_ptr<QWidget> page;
};

class MemoryRowSuite : public RowSuite, public ::testing::WithParamInterface<MemoryRowPage> {
protected:
    const RowPage& Row() const override { return GetParam().page; }

    std::vector<int> LatchedMemories() { return Latched(QStringLiteral("preset"), 4); }
};

TEST_P(MemoryRowSuite, RecallSendsTheMemoryWaitsByTheModeAndReadsBack) {
    for (int time = 0; time < 3; ++time) {
        SCOPED_TRACE(time);
        Open([time](SimState& s) { s.transitionTime = time; });
        ASSERT_TRUE(Shown(Button("preset1")));
        EXPECT_EQ(LatchedMemories(), std::vector<int>{0});
        Press("preset1");

        const std::vector<Frame> frames = Frames();
        const Frame recall = MakeFrame({0x10, 0x01});
        const size_t at = GetParam().probe ? 1 : 0;
        ASSERT_GT(frames.size(), at + 1) << "a read-back follows the recall";
        if (GetParam().probe) {
            EXPECT_EQ(frames[0], kProbe);
        }
        EXPECT_EQ(frames[at], recall);
        EXPECT_EQ(Commands(), std::vector<Frame>{recall});
        EXPECT_EQ(LongWaits(), std::vector<int>{GetParam().waitMs[static_cast<size_t>(time)]});
        EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Getting data")});
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(link->presetIndex, 1);
        EXPECT_EQ(LatchedMemories(), std::vector<int>{1});
        TearDown();
    }
}

TEST_P(MemoryRowSuite, BusyProcessorKeepsTheMemoryInUseOrFailsTheReadBack) {
    // A processor that answers it is working still answers the read-back.
    const std::vector<Busy> kinds =
        GetParam().probe ? std::vector{Busy::kSilent, Busy::kWorking} : std::vector{Busy::kSilent};
    for (Busy busy : kinds) {
        SCOPED_TRACE(BusyName(busy));
        Open([](SimState& s) { s.transitionTime = 1; });
        const std::vector<QString> shown = FieldTexts();
        MakeBusy(busy);
        Press("preset3");

        EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Device working")});
        EXPECT_EQ(FieldTexts(), shown);
        if (GetParam().probe) {
            // Refused before the recall: the memory in use stays the record's and lit.
            EXPECT_EQ(Frames(), std::vector<Frame>{kProbe});
            EXPECT_TRUE(LongWaits().empty());
            EXPECT_EQ(link->presetIndex, 0);
            EXPECT_EQ(LatchedMemories(), std::vector<int>{0});
        } else {
            // Sent without a check; the read-back after the wait is what fails.
            EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame({0x10, 0x03})});
            EXPECT_EQ(LongWaits(), std::vector<int>{GetParam().waitMs[1]});
            EXPECT_EQ(LatchedMemories(), std::vector<int>{3});
        }
        TearDown();
    }
}

TEST_P(MemoryRowSuite, LostLinkAsksToOpenTheCommunication) {
    Open();
    LoseLink();
    Press("preset2");
    EXPECT_EQ(MessageTexts(messages), QStringList{kOpenFirst});
    EXPECT_TRUE(Frames().empty());
    EXPECT_TRUE(watcher.shown.isEmpty());
    EXPECT_EQ(link->presetIndex, 0);
    EXPECT_EQ(LatchedMemories(), std::vector<int>{0});
}

TEST_P(MemoryRowSuite, OpeningLatchesTheRecordsMemory) {
    Open([](SimState& s) { s.presetIndex = 2; });
    EXPECT_EQ(LatchedMemories(), std::vector<int>{2});
}

INSTANTIATE_TEST_SUITE_P(Pages, MemoryRowSuite, ::testing::ValuesIn(PagesWithMemoryRow()),
                         [](const auto& info) { return std::string(info.param.page.name); });

class TimeRowSuite : public RowSuite, public ::testing::WithParamInterface<TimeRowPage> {
protected:
    const RowPage& Row() const override { return GetParam().page; }

    std::vector<int> LatchedTimes() { return Latched(QStringLiteral("time"), 3); }
};

TEST_P(TimeRowSuite, TimeSendsAtOnceEvenWhileBusy) {
    Open();
    for (int t : {2, 0, 1}) {
        SCOPED_TRACE(t);
        ClearSeen();
        GoSilent(t == 2);
        Press(QStringLiteral("time%1").arg(t));
        EXPECT_EQ(Frames(), std::vector<Frame>{GetParam().transition(t)});
        EXPECT_TRUE(LongWaits().empty());
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(watcher.shown.isEmpty());
        EXPECT_EQ(link->transitionTime, t);
        EXPECT_EQ(LatchedTimes(), std::vector<int>{t});
    }
    EXPECT_EQ(sim->State().transitionTime, 1);
}

TEST_P(TimeRowSuite, LostLinkAsksToOpenTheCommunication) {
    Open([](SimState& s) { s.transitionTime = 1; });
    LoseLink();
    Press("time2");
    EXPECT_EQ(MessageTexts(messages), QStringList{kOpenFirst});
    EXPECT_TRUE(Frames().empty());
    EXPECT_TRUE(watcher.shown.isEmpty());
    EXPECT_EQ(link->transitionTime, 1);
    EXPECT_EQ(LatchedTimes(), std::vector<int>{1});
}

TEST_P(TimeRowSuite, OpeningLatchesTheRecordsTime) {
    Open([](SimState& s) { s.transitionTime = 2; });
    EXPECT_EQ(LatchedTimes(), std::vector<int>{2});
}

INSTANTIATE_TEST_SUITE_P(Pages, TimeRowSuite, ::testing::ValuesIn(PagesWithTimeRow()),
                         [](const auto& info) { return std::string(info.param.page.name); });

}  // namespace
