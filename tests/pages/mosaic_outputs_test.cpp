// The Mosaic page's outputs OUT1..OUT4, its refresh from the record, and its titles.

#include "mosaic_fixture.h"

namespace {

// Presses output buttons and opens the page in several states, then compares the fields, tiles,
// titles and enabled buttons with the simulator's values. Selecting an output sends the selection,
// recalls the memory in use and reads that output's windows back into link, from which the page
// refreshes. If the read-back gets no answer, the refresh is left out. The window slot, memory
// index * 4 + output index, ties the simulator's state, the read frames and the displayed values
// together.
const Frame kProbe = MakeFrame({0xFE, 0x00, 0x00});

Frame Read(int subCode, int index = 0) {
    return MakeFrame({0xFE, subCode, index});
}

// Output 2 of memory M3 holds windows of its own in the processor.
std::function<void(SimState&)> MemoryThree() {
    // Slot 9 is memory index 2 * 4 + output index 1. The output index is left alone, so the page
    // opens on output index 0, slot 8, and must move to reach these values.
    return [](SimState& s) {
        s.presetIndex = 2;
        s.inputWindow[9] = {500, 400, 332, 58};
        s.outputWindow[9] = {1000, 800, 132, 28};
    };
}

class MosaicOutputs : public MosaicFixture {};

TEST_F(MosaicOutputs, OutputSelectsRecallsTheMemoryAndReadsItsWindows) {
    Open({}, MemoryThree());
    ASSERT_EQ(link->presetIndex, 2);
    Press("output1");

    // No probe leads the list. The recall 0x10 names memory index 2, which is already in use, so
    // that the processor loads the windows for the newly selected output before slot 9 is read.
    EXPECT_EQ(Frames(), (std::vector<Frame>{MakeFrame({0x11, 0x00, 0x01}), MakeFrame({0x10, 0x02}),
                                            Read(0x00), Read(0x08), Read(0x09, 9), Read(0x0A, 9),
                                            Read(0x0B, 9), Read(0x0C, 9)}));
    EXPECT_EQ(LongWaits(), std::vector<int>{500});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Getting data")});
    EXPECT_EQ(link->windowIndex, 1);
    EXPECT_EQ(LatchedOutputs(), std::vector<int>{1});
    EXPECT_EQ(Fields(Mosaic::kInputWindow), (std::vector<QString>{"500", "400", "300", "50"}));
    EXPECT_EQ(Fields(Mosaic::kOutputWindow), (std::vector<QString>{"1000", "800", "100", "20"}));
    EXPECT_EQ(Markers(), (std::array<bool, 4>{false, false, false, false}));
    // Channels count from 1, so output index 1 is channel 2.
    EXPECT_EQ(page->InputTileForTest()->channel, 2);
    EXPECT_EQ(page->OutputTileForTest()->channel, 2);
    // The tile keeps the stored start, 332, while the field for the same window shows 332 - 32 =
    // 300.
    EXPECT_EQ(page->InputTileForTest()->deviceX, 332);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MosaicOutputs, OutputsActWhileTheProcessorIsBusy) {
    Open();
    SimOptions busy = sim->Options();
    busy.busyMs = 600000;
    sim->SetOptions(busy);
    sim->HandleFrame(MakeFrame({0x17}));
    ClearSeen();
    Press("output1");
    EXPECT_TRUE(messages.empty());
    const std::vector<Frame> commands = Commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], MakeFrame({0x11, 0x00, 0x01}));
    // Without a probe the page never learns that the processor is busy, which is why the press
    // goes through and no message appears.
    EXPECT_NE(Frames().front(), kProbe);
    EXPECT_EQ(LatchedOutputs(), std::vector<int>{1});
}

// The read-back after the press got no answer: the page keeps what it showed, not a refresh
// from values the processor never confirmed, and says why.
TEST_F(MosaicOutputs, SilentProcessorKeepsThePageAndSaysBusy) {
    Open({}, MemoryThree());
    const QString shown = Field(Mosaic::kInputWindow, 0)->text();
    // A marker value written to the record of the output about to be selected: if the page
    // refreshed from link despite the silence, the width field would turn to 640 and the last
    // check would fail.
    link->inputWindow[9] = {640, 480, 32, 8};
    GoSilent();
    Press("output1");
    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Device working")});
    EXPECT_EQ(LatchedOutputs(), std::vector<int>{1});
    EXPECT_EQ(Field(Mosaic::kInputWindow, 0)->text(), shown);
}

struct ModeCase {
    int appMode;
    int language;
    const char* title;
    std::array<bool, 4> enabled;
};

// GoogleTest finds this overload by the argument's type and uses it to describe the parameter when
// a case fails.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << "App. Mode index " << c.appMode << (c.language != 0 ? " zh" : " en");
}

class MosaicModes : public MosaicFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(MosaicModes, TitleAndUsableOutputsFollowTheAppMode) {
    const ModeCase& c = GetParam();
    SimOptions options;
    options.appMode = c.appMode;
    options.language = c.language;
    Open(options);
    EXPECT_EQ(Label("title")->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(page->windowTitle(), QString::fromUtf8(c.title));
    std::array<bool, 4> enabled{};
    for (int k = 0; k < 4; ++k) {
        enabled[static_cast<size_t>(k)] = Button(QStringLiteral("output%1").arg(k))->isEnabled();
    }
    // The first appMode + 1 outputs are usable: index 1 enables two of them, index 3 all four. The
    // title carries the same number.
    EXPECT_EQ(enabled, c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MosaicModes,
    ::testing::Values(ModeCase{1, 0, "App. Mode2(2 Mosaic）", {true, true, false, false}},
                      ModeCase{2, 0, "App. Mode3(3 Mosaic）", {true, true, true, false}},
                      ModeCase{3, 0, "App. Mode4(4 Mosaic）", {true, true, true, true}},
                      ModeCase{1, 1, "应用模式2（2路拼接）", {true, true, false, false}},
                      ModeCase{2, 1, "应用模式3（3路拼接）", {true, true, true, false}},
                      ModeCase{3, 1, "应用模式4（4路拼接）", {true, true, true, true}}));

TEST_F(MosaicOutputs, PageOpenedOnTheThirdOutputNamesItOnTheTiles) {
    SimOptions options;
    // Index 3 is the mode with four usable outputs, so the third one can be selected.
    options.appMode = 3;
    Open(options, [](SimState& s) { s.windowIndex = 2; });
    EXPECT_EQ(LatchedOutputs(), std::vector<int>{2});
    for (const CDiagramButton* tile : {page->InputTileForTest(), page->OutputTileForTest()}) {
        EXPECT_EQ(tile->channel, 3);
        EXPECT_EQ(tile->Labels(0, 0).front().text, QStringLiteral("Out:[3]"));
        EXPECT_EQ(tile->labelStyle, 4);
        EXPECT_EQ(tile->role, 1);
    }
}

TEST_F(MosaicOutputs, TilesShowTheSelectedSlotScaledToTheirCanvas) {
    Open({}, MemoryThree());
    const CPageCanvas& canvas = page->InputCanvasForTest();
    const CDiagramButton* tile = page->InputTileForTest();
    // scaleX is device units per pixel and sx below is its inverse. On a canvas 500 pixels wide
    // they would be 4 and 0.25, and a start of 332 would be drawn at pixel 83. The casts cut
    // fractions off instead of rounding.
    EXPECT_DOUBLE_EQ(tile->scaleX, 2000.0 / canvas.pixelWidth);
    EXPECT_DOUBLE_EQ(tile->scaleY, 1112.0 / canvas.pixelHeight);
    const WindowRect& window = link->inputWindow[8];
    EXPECT_EQ(tile->deviceX, window.hStart);
    EXPECT_EQ(tile->deviceWidth, window.width);
    const double sx = static_cast<double>(canvas.pixelWidth) / 2000;
    EXPECT_EQ(tile->GetRect().left, static_cast<int>(window.hStart * sx));
    EXPECT_EQ(tile->GetRect().Width(), static_cast<int>(window.width * sx));
    // The editors are disabled, so the tiles display the windows but cannot be dragged.
    EXPECT_FALSE(page->InputCanvasForTest().editor.isEnabled());
    EXPECT_FALSE(page->OutputCanvasForTest().editor.isEnabled());
}

TEST_F(MosaicOutputs, CaptionsInBothLanguages) {
    for (int language : {0, 1}) {
        SimOptions options;
        options.language = language;
        Open(options);
        const bool zh = language != 0;
        EXPECT_EQ(Label("fieldLabel0_0")->text(),
                  zh ? QStringLiteral("LED 总宽度") : QStringLiteral("LED Total Width"));
        EXPECT_EQ(Label("fieldLabel1_2")->text(),
                  zh ? QStringLiteral("单元屏水平起始") : QStringLiteral("Unit H_Start"));
        EXPECT_EQ(Label("fieldLabel3_3")->text(),
                  zh ? QStringLiteral("输出垂直起始") : QStringLiteral("Out V_Start"));
        EXPECT_EQ(Button("autoCalculation")->text(),
                  zh ? QStringLiteral("自动计算") : QStringLiteral("Auto Calculation"));
        EXPECT_EQ(Button("save2")->text(), zh ? QStringLiteral("保存") : QStringLiteral("Save"));
        EXPECT_EQ(Label("outputLabel")->text(),
                  zh ? QStringLiteral("输出端口") : QStringLiteral("Out"));
        EXPECT_EQ(Label("inputCanvasCaption")->text(),
                  zh ? QStringLiteral("输入") : QStringLiteral("In"));
        EXPECT_EQ(Field(Mosaic::kUnitArea, 1)->accessibleName(),
                  zh ? QStringLiteral("单元屏高度") : QStringLiteral("Unit Height"));
        // Every field is named by its caption, every marker as what it means.
        for (int group = 0; group < Mosaic::kGroups; ++group) {
            CGeometryRow& row = page->GeometryGroupForTest(group);
            for (int field = 0; field < row.FieldCount(); ++field) {
                EXPECT_EQ(Field(group, field)->accessibleName(),
                          Label(QStringLiteral("fieldLabel%1_%2").arg(group).arg(field))->text());
                // Two empty strings would pass the comparison above, so the name is also checked
                // for content.
                EXPECT_FALSE(Field(group, field)->accessibleName().isEmpty());
            }
            EXPECT_EQ(row.marker->accessibleName(),
                      zh ? QStringLiteral("未保存") : QStringLiteral("unsaved"));
        }
        EXPECT_EQ(page->InputCanvasForTest().editor.accessibleName(),
                  zh ? QStringLiteral("输入") : QStringLiteral("In"));
        // One page per language: this one has to be gone before the next Open.
        TearDown();
    }
}

}  // namespace
