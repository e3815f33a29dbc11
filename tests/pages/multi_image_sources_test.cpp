// The Multi-image page's source rows: the probe, command 0x07 and its wait, the pairing rule,
// and what App. Mode 6 leaves out.

#include "multi_image_fixture.h"

namespace {

// These codes serve twice: they are the last byte of command 0x07 and the suffix of a source
// button's name. Input V1 of image 1 is thus button source0_5 and frame {0x07, 0, 5}, so the
// numbers must stay in step with the literal names the tests press.
constexpr int kSdi = 0, kHdmi = 1, kDvi = 2, kVga = 3, kV2 = 4, kV1 = 5;

const Frame kProbe = MakeFrame({0xFE, 0x00, 0x00});

// The array is captured by value because the returned function runs after this parameter is gone.
std::function<void(SimState&)> Inputs(std::array<int, 4> inputs) {
    return [inputs](SimState& s) { s.windowInput = inputs; };
}

class OverlapSources : public OverlapFixture {
protected:
    // The disabled inputs of an image's row, by input code.
    std::vector<int> Disabled(int image) {
        // Filled in ascending code order, so a test can compare the whole row at once: an extra
        // lock fails it just as a lost one does.
        std::vector<int> disabled;
        for (int code = 0; code < 6; ++code) {
            if (!Source(image, code)->isEnabled()) {
                disabled.push_back(code);
            }
        }
        return disabled;
    }
    // An empty result means that none of the row's six buttons is latched.
    std::vector<int> LatchedSource(int image) {
        return Latched(QStringLiteral("source%1_").arg(image), 6);
    }
};

TEST_F(OverlapSources, TheCurrentInputDoesNothing) {
    Open(4, {}, Inputs({kHdmi, kSdi, kSdi, kSdi}));
    Press("source0_1");
    // Image 1 is already on HDMI, so not even the probe may go out.
    EXPECT_TRUE(Frames().empty());
    EXPECT_TRUE(watcher.shown.isEmpty());
}

TEST_F(OverlapSources, ChoosingAnInputProbesSendsAndWaits) {
    Open(4, {}, Inputs({kHdmi, kSdi, kSdi, kSdi}));
    Press("source0_5");
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x07, 0, kV1})}));
    EXPECT_EQ(LongWaits(), std::vector<int>{5000});
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Switching signal input")});
    EXPECT_EQ(link->windowInput[0], kV1);
    EXPECT_EQ(sim->State().windowInput[0], kV1);
    EXPECT_EQ(LatchedSource(0), std::vector<int>{kV1});
    // Images pair up as 1 with 2 and 3 with 4. V1 on image 1 takes V2 from image 2, and further
    // down DVI on image 4 takes HDMI from image 3.
    EXPECT_EQ(Disabled(1), std::vector<int>{kV2});

    // Without this the next comparison would still hold the frames of the first press.
    ClearSeen();
    Press("source3_2");
    EXPECT_EQ(Frames(), (std::vector<Frame>{kProbe, MakeFrame({0x07, 3, kDvi})}));
    EXPECT_EQ(Disabled(2), std::vector<int>{kHdmi});
}

TEST_F(OverlapSources, VgaFreesThePartnerButNotWhatThePartnerBlocks) {
    Open(4, {}, Inputs({kSdi, kSdi, kSdi, kSdi}));
    Press("source0_5");  // image 1 on V1: image 2's V2 blocked
    EXPECT_EQ(Disabled(1), std::vector<int>{kV2});
    Press("source0_3");  // image 1 on VGA
    EXPECT_TRUE(Disabled(1).empty());
    // Image 1 is on VGA here and so blocks nothing itself; the lock on its V2 comes from image 2
    // alone. That is why the move to SDI below cannot lift it.
    Press("source1_5");  // image 2 on V1: image 1's V2 blocked
    EXPECT_EQ(Disabled(0), std::vector<int>{kV2});
    Press("source0_0");  // image 1 on SDI: its own V2 stays blocked
    EXPECT_EQ(Disabled(0), std::vector<int>{kV2});
    EXPECT_TRUE(Disabled(1).empty());
}

TEST_F(OverlapSources, ReadBackWithDviAndHdmiLocksBothPairs) {
    Open(4, {}, Inputs({kDvi, kHdmi, kV2, kVga}));
    // Each image blocks the very input its partner is using, so both buttons are disabled and yet
    // stay latched. In the second pair V2 on image 3 blocks V1 on image 4, while VGA on image 4
    // blocks nothing.
    EXPECT_EQ(Disabled(0), std::vector<int>{kDvi});
    EXPECT_EQ(Disabled(1), std::vector<int>{kHdmi});
    EXPECT_EQ(LatchedSource(0), std::vector<int>{kDvi});
    EXPECT_EQ(LatchedSource(1), std::vector<int>{kHdmi});
    EXPECT_TRUE(Disabled(2).empty());
    EXPECT_EQ(Disabled(3), std::vector<int>{kV1});
}

TEST_F(OverlapSources, BusyProcessorGetsNothing) {
    Open(4, {}, Inputs({kHdmi, kSdi, kSdi, kSdi}));
    GoSilent();
    Press("source0_3");
    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Device working")});
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(link->windowInput[0], kHdmi);
    // A refused change must leave the latch on the old input, in step with the link record, and
    // not on the button just pressed.
    EXPECT_EQ(LatchedSource(0), std::vector<int>{kHdmi});
    EXPECT_TRUE(watcher.shown.isEmpty());
}

TEST_F(OverlapSources, AnInputOutsideTheTableLatchesNothing) {
    // Codes run from 0 to 5, so 9 has no button to latch.
    Open(4, {}, Inputs({9, kSdi, kSdi, kSdi}));
    EXPECT_TRUE(LatchedSource(0).empty());
}

TEST_F(OverlapSources, ModeSixLeavesImageFourOut) {
    // The appMode value is one less than the number in the mode's name: 5 here is App. Mode 6.
    Open(5, {}, Inputs({kV1, kV2, kSdi, kDvi}));
    Show();
    for (int code = 0; code < 6; ++code) {
        EXPECT_FALSE(Source(3, code)->isVisible()) << code;
        EXPECT_TRUE(Source(2, code)->isVisible()) << code;
    }
    EXPECT_FALSE(Label("sourceLabel3")->isVisible());
    EXPECT_FALSE(Label("windowLabel3")->isVisible());
    EXPECT_FALSE(Field(3, 0)->isVisible());
    EXPECT_FALSE(Button("save3")->isVisible());
    EXPECT_FALSE(Label("marker3")->isVisible());
    EXPECT_EQ(Button("image3")->text(), QStringLiteral("OUT4"));
    EXPECT_TRUE(Button("image3")->isVisible());
    // Tile 4 lies right of the canvas, out of sight.
    EXPECT_GE(page->TileForTest(3)->GetLeft(), page->CanvasForTest().pixelWidth);
    // Image 1 on V1 and image 2 on V2 block each other's choice, each still latched; the
    // hidden image 4 on DVI blocks nothing of image 3.
    EXPECT_EQ(Disabled(0), std::vector<int>{kV1});
    // With image 4 on DVI, App. Mode 5 would take HDMI from image 3; here that row must stay free.
    EXPECT_EQ(Disabled(1), std::vector<int>{kV2});
    EXPECT_TRUE(Disabled(2).empty());
}

TEST_F(OverlapSources, TitlesAndCaptionsByModeAndLanguage) {
    const struct {
        int appMode, language;
        const char* title;
        const char* sourceLabel;
        const char* column;
        const char* save;
    } cases[] = {
        {4, 0, "App. Mode5(4 Images）", "IMG1 Signal Input", "Out H_Start", "Save"},
        {4, 1, "应用模式5（4画面）", "画面1信号源", "输出水平起始", "保存"},
        {5, 0, "App. Mode6(3 Images）", "IMG1 Signal Input", "Out H_Start", "Save"},
        {5, 1, "应用模式6（3画面）", "画面1信号源", "输出水平起始", "保存"},
    };
    for (const auto& c : cases) {
        SimOptions options;
        options.language = c.language;
        Open(c.appMode, options);
        EXPECT_EQ(Label("title")->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(page->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(Label("sourceLabel0")->text(), QString::fromUtf8(c.sourceLabel));
        EXPECT_EQ(Label("column2")->text(), QString::fromUtf8(c.column));
        EXPECT_EQ(Button("save0")->text(), QString::fromUtf8(c.save));
        // A field's accessible name joins the row's label and the column's heading, so it has to
        // follow the language as both of them do.
        EXPECT_EQ(
            Field(0, 2)->accessibleName(),
            Label("windowLabel0")->text() + QStringLiteral(" ") + QString::fromUtf8(c.column));
        // Each case needs a fresh fixture. GoogleTest calls TearDown once more after the body, so
        // it has to stand being called twice.
        TearDown();
    }
}

TEST_F(OverlapSources, EveryRefreshRebuildsTheLocksFromTheInputsInUse) {
    // Image 1 on V1 locks image 2's V2; memory 2 has image 1 on VGA.
    Open(4, {}, Inputs({kV1, kVga, kSdi, kSdi}));
    // An ASSERT, because finding V2 free later proves nothing unless it was locked first.
    ASSERT_EQ(Disabled(1), std::vector<int>{kV2});
    // Queued before the press, because Press returns only when the recall has read the inputs
    // back.
    clock.clock.After(1000, [this] { EditSim(Inputs({kVga, kVga, kSdi, kSdi})); });
    Press("preset1");
    EXPECT_EQ(link->windowInput[0], kVga);
    EXPECT_TRUE(Disabled(1).empty()) << "V2 of image 2 is free again";
    ClearSeen();
    // Being enabled is not enough: the freed button must also carry its choice through to the
    // link.
    Press("source1_4");
    EXPECT_EQ(link->windowInput[1], kV2);
    EXPECT_EQ(LatchedSource(1), std::vector<int>{kV2});
}

TEST_F(OverlapSources, ModeSixLocksOnlyAmongItsThreeImages) {
    Open(5, {}, Inputs({kSdi, kSdi, kSdi, kV1}));  // the hidden image 4 on V1
    // In a mode with four images, V1 on image 4 would lock this button.
    EXPECT_TRUE(Disabled(2).empty()) << "V2 of image 3";
    Press("source2_4");
    EXPECT_EQ(link->windowInput[2], kV2);
    Press("source2_3");  // VGA: nothing hidden keeps any of image 3's buttons locked
    EXPECT_TRUE(Disabled(2).empty());
}

}  // namespace
