// The geometry rows of the Switcher page: limits, frames, markers and tiles.

#include "decode.h"
#include "readback.h"
#include "switcher_fixture.h"

namespace {

// Checks how the Switcher page turns four typed numbers per row into a stored window, a frame and
// a diagram tile. Rows 0 and 1 belong to the input canvas, rows 2 and 3 to the output canvas.
// Typing raises a row's marker; Save then either refuses the row with a message or adds the
// offsets 32 and 8 to the starts, stores the window in the link, sends it, rewrites the fields and
// moves the tile. Expected values are therefore in device coordinates, while typed values count
// from the offsets.
struct LimitCase {
    const char* name;
    int row;
    std::array<const char*, 4> fields;  // width, height, H start, V start
    bool accepted;
    WindowRect stored;  // when accepted
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

// The 1920x1080 timings: both extents 2000 x 1112.
const LimitCase kLimitCases[] = {
    {"WidestAtZero", 0, {"1936", "1080", "0", "0"}, true, {1936, 1080, 32, 8}},
    {"OneTooWide", 0, {"1937", "1080", "0", "0"}, false, {}},
    {"TallestAtZero", 0, {"1920", "1096", "0", "0"}, true, {1920, 1096, 32, 8}},
    {"OneTooTall", 0, {"1920", "1097", "0", "0"}, false, {}},
    {"StartsAtTheOffsets", 2, {"1920", "1080", "-32", "-8"}, true, {1920, 1080, 0, 0}},
    {"HStartBelow", 2, {"1920", "1080", "-33", "-8"}, false, {}},
    {"VStartBelow", 2, {"1920", "1080", "-32", "-9"}, false, {}},
    {"EndPastTheRight", 0, {"1000", "500", "969", "0"}, false, {}},
    {"EndAtTheRight", 0, {"1000", "500", "968", "0"}, true, {1000, 500, 1000, 8}},
    {"NegativeWidth", 2, {"-2", "500", "0", "0"}, false, {}},
    {"LettersReadAsZero", 0, {"abc", "x1", "", "-"}, true, {0, 0, 32, 8}},
};

// Each case is saved on a fresh page. For the 2000 x 1112 extent the largest size is 1936 x 1096,
// which is 2000 - 64 and 1112 - 16. The end is checked as well: a start of 968 is stored as 1000,
// and with width 1000 it ends exactly at 2000; 969 is refused.
class SwitcherLimits : public SwitcherFixture, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SwitcherLimits, SaveChecksTheRowAgainstItsExtent) {
    const LimitCase& c = GetParam();
    Open();
    const int slot = 0;  // memory M1 without PIP
    // A copy, unlike the reference taken after Save, so the old values survive for comparison when
    // the row is refused.
    const WindowRect before = c.row < 2 ? link->inputWindow[slot] : link->outputWindow[slot];
    Type(c.row, c.fields);
    // Checked before Save, since otherwise the hidden marker after an accepted save could mean
    // that it never appeared.
    ASSERT_TRUE(page->GeometryRowForTest(c.row).MarkerVisible());
    Press(QStringLiteral("save%1").arg(c.row));

    const WindowRect& after = c.row < 2 ? link->inputWindow[slot] : link->outputWindow[slot];
    if (c.accepted) {
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(after.width, c.stored.width);
        EXPECT_EQ(after.height, c.stored.height);
        EXPECT_EQ(after.hStart, c.stored.hStart);
        EXPECT_EQ(after.vStart, c.stored.vStart);
        // One window command for one save, whatever the values.
        EXPECT_EQ(Commands().size(), 1u);
        EXPECT_FALSE(page->GeometryRowForTest(c.row).MarkerVisible());
        // The fields are rewritten from the record.
        EXPECT_EQ(Field(c.row, 0)->text(), QString::number(c.stored.width));
        // The fields show the starts without their offsets: a stored 1000 reads 968 again. Text
        // such as "abc" is replaced by the 0 it was read as.
        EXPECT_EQ(Field(c.row, 2)->text(), QString::number(c.stored.hStart - 32));
        EXPECT_EQ(Field(c.row, 3)->text(), QString::number(c.stored.vStart - 8));
    } else {
        EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Data out of range")});
        EXPECT_EQ(messages[0].title, QStringLiteral("System information"));
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.hStart, before.hStart);
        EXPECT_EQ(after.vStart, before.vStart);
        // A refused row sends nothing at all, not even a probe; the record, the marker and the
        // typed text stay, so the user can correct the entry.
        EXPECT_TRUE(Frames().empty());
        EXPECT_TRUE(page->GeometryRowForTest(c.row).MarkerVisible());
        EXPECT_EQ(Field(c.row, 0)->text(), QString::fromUtf8(c.fields[0]));
    }
    EXPECT_TRUE(watcher.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitcherLimits, ::testing::ValuesIn(kLimitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             // GoogleTest takes this as part of the test name, so the names in the
                             // table must be unique and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

// Width 5000 is beyond the 1936 limit, which is enough to bring up the message in the other
// language.
TEST_F(SwitcherLimits, OutOfRangeInChinese) {
    SimOptions options;
    options.language = 1;
    Open(options);
    Type(0, {"5000", "100", "0", "0"});
    Press("save0");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("值越界"));
    EXPECT_EQ(messages[0].title, QStringLiteral("系统信息"));
}

// The same numbers pass in an output row and fail in an input row. For the output, 3152 - 64 =
// 3088 and 752 - 16 = 736 are just allowed; the input extent does not grow with the output
// resolution, so 3088 is too wide there.
TEST_F(SwitcherLimits, LimitsFollowTheResolution) {
    SimOptions options;
    options.resolution = 9;  // 3072x720: output extent 3152 x 752, input 2000 x 1112
    Open(options);
    Type(2, {"3088", "736", "0", "0"});
    Press("save2");
    EXPECT_TRUE(messages.empty());
    Type(0, {"3088", "736", "0", "0"});
    Press("save0");
    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Data out of range")});
}

// One row with the command code and the byte after it that Save must send.
struct SaveFrameCase {
    int pip;
    int row;
    int code;
    int which;
    int slot;  // slot of the memory the window is stored in
};

void PrintTo(const SaveFrameCase& c, std::ostream* os) {
    *os << "pip " << c.pip << " row " << c.row;
}

// With PIP the code tells the image, 0x0E or 0x0F, and the next byte tells input (0) from output
// (1). Without PIP the code itself tells input (0x12) from output (0x13), and the next byte is 0.
class SwitcherSaveFrames : public SwitcherFixture,
                           public ::testing::WithParamInterface<SaveFrameCase> {};

TEST_P(SwitcherSaveFrames, EachRowSendsItsCommand) {
    const SaveFrameCase& c = GetParam();
    Open({}, [&c](SimState& s) {
        s.pipEnabled = c.pip;
        // Preset index 2 with PIP leads to slots 8 and 9 for the two images; index 0 without PIP
        // leads to slot 0. A wrong slot calculation would leave the expected window unchanged.
        s.presetIndex = c.pip ? 2 : 0;
    });
    GoSilent();  // Save sends without a busy check
    Type(c.row, {"1000", "600", "100", "40"});
    Press(QStringLiteral("save%1").arg(c.row));

    // hStart 132 and vStart 48 with their offsets, then width and height, high bytes first.
    EXPECT_EQ(Frames(), std::vector<Frame>{MakeFrame(
                            {c.code, c.which, 0x00, 0x84, 0x03, 0xE8, 0x00, 0x30, 0x02, 0x58})});
    const WindowRect& stored = c.row < 2 ? link->inputWindow[c.slot] : link->outputWindow[c.slot];
    EXPECT_EQ(stored.width, 1000);
    EXPECT_EQ(stored.hStart, 132);
    EXPECT_EQ(stored.vStart, 48);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(LongWaits().empty());
}

// Without PIP just rows 0 and 2 are tried, because the rows of the second image are hidden then.
INSTANTIATE_TEST_SUITE_P(
    Rows, SwitcherSaveFrames,
    ::testing::Values(SaveFrameCase{1, 0, 0x0E, 0, 8}, SaveFrameCase{1, 1, 0x0F, 0, 9},
                      SaveFrameCase{1, 2, 0x0E, 1, 8}, SaveFrameCase{1, 3, 0x0F, 1, 9},
                      SaveFrameCase{0, 0, 0x12, 0, 0}, SaveFrameCase{0, 2, 0x13, 0, 0}));

// Typed starts of 0 still go out as 0x0020 and 0x0008, the offsets; 1920 is 0x0780 and 1080 is
// 0x0438.
TEST_F(SwitcherSaveFrames, FullPictureFrameWithPip) {
    Open({}, WithPip(1));
    Type(0, {"1920", "1080", "0", "0"});
    Press("save0");
    EXPECT_EQ(Frames(), std::vector<Frame>{MakeFrame(
                            {0x0E, 0x00, 0x00, 0x20, 0x07, 0x80, 0x00, 0x08, 0x04, 0x38})});
}

class SwitcherTiles : public SwitcherFixture {};

TEST_F(SwitcherTiles, TileMovesAtOnceAfterASave) {
    Open({}, WithPip(1));
    CPageCanvas& canvas = page->OutputCanvasForTest();
    CDiagramButton* tile = page->TileForTest(3);
    Type(3, {"500", "300", "700", "400"});
    // Typing alone does not move the tile.
    EXPECT_NE(tile->deviceX, 732);
    Press("save3");

    // Canvas pixels per device unit, the inverse of the scale kept in the tile.
    const double sx = static_cast<double>(canvas.pixelWidth) / link->outputCanvasWidth;
    const double sy = static_cast<double>(canvas.pixelHeight) / link->outputCanvasHeight;
    // 732 is the typed 700 plus 32, and 408 is 400 plus 8. Position and size are cut to whole
    // pixels separately and then added; cutting the scaled right edge, 1232, in one step could
    // differ by a pixel.
    const int left = static_cast<int>(732 * sx);
    const int top = static_cast<int>(408 * sy);
    const DiagramRect rect = tile->GetRect();
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, left + static_cast<int>(500 * sx));
    EXPECT_EQ(rect.bottom, top + static_cast<int>(300 * sy));
    EXPECT_EQ(tile->deviceX, 732);
    EXPECT_EQ(tile->deviceY, 408);
    EXPECT_EQ(tile->deviceWidth, 500);
    EXPECT_EQ(tile->deviceHeight, 300);
    EXPECT_EQ(tile->drawCount, 0);
}

// The scale is in device units per pixel, so it is extent over pixels, and each row has to use the
// extent of its own canvas. The offsets 32 and 8 are the tile's origin.
TEST_F(SwitcherTiles, TilesAreScaledAndLabelledFromTheRecord) {
    Open({}, WithPip(1));
    for (int row = 0; row < 4; ++row) {
        CPageCanvas& canvas = row < 2 ? page->InputCanvasForTest() : page->OutputCanvasForTest();
        const int extentWidth = row < 2 ? link->inputCanvasWidth : link->outputCanvasWidth;
        const int extentHeight = row < 2 ? link->inputCanvasHeight : link->outputCanvasHeight;
        CDiagramButton* tile = page->TileForTest(row);
        EXPECT_DOUBLE_EQ(tile->scaleX, static_cast<double>(extentWidth) / canvas.pixelWidth);
        EXPECT_DOUBLE_EQ(tile->scaleY, static_cast<double>(extentHeight) / canvas.pixelHeight);
        EXPECT_EQ(tile->channel, row + 1);
        EXPECT_EQ(tile->labelStyle, 2);
        EXPECT_EQ(tile->originX, 32);
        EXPECT_EQ(tile->originY, 8);
        EXPECT_EQ(tile->penColor, 0u);
        EXPECT_EQ(tile->role, 2);
    }
    EXPECT_FALSE(page->InputCanvasForTest().editor.isEnabled());
    EXPECT_FALSE(page->OutputCanvasForTest().editor.isEnabled());
}

// Unused tiles are parked one pixel beyond the right edge of the canvas instead of being removed,
// so TileForTest still returns them. BodyInRect confirms that no part of them touches the paper.
TEST_F(SwitcherTiles, WithoutPipImageTwoTilesLieOutsideThePaper) {
    Open({}, WithPip(0));
    for (int row : {1, 3}) {
        CPageCanvas& canvas = row == 1 ? page->InputCanvasForTest() : page->OutputCanvasForTest();
        const DiagramRect rect = page->TileForTest(row)->GetRect();
        EXPECT_EQ(rect.left, canvas.pixelWidth + 1) << row;
        EXPECT_EQ(rect.top, 0) << row;
        EXPECT_FALSE(
            page->TileForTest(row)->BodyInRect({0, 0, canvas.pixelWidth, canvas.pixelHeight}));
        EXPECT_FALSE(Field(row, 0)->isVisibleTo(page.get()));
        EXPECT_FALSE(Button(QStringLiteral("save%1").arg(row))->isVisibleTo(page.get()));
    }
    // The role is 1 without PIP, against 2 with PIP in the test above.
    EXPECT_EQ(page->TileForTest(0)->role, 1);
}

TEST_F(SwitcherTiles, MarkersShowOnTypingAndHideOnSaveOrRefresh) {
    Open({}, WithPip(1));
    for (int row = 0; row < 4; ++row) {
        EXPECT_FALSE(page->GeometryRowForTest(row).MarkerVisible()) << row;
    }
    Field(1, 2)->setText(QStringLiteral("12"));
    EXPECT_TRUE(page->GeometryRowForTest(1).MarkerVisible());
    EXPECT_FALSE(page->GeometryRowForTest(0).MarkerVisible());

    // 99999 exceeds every extent used in these tests, so the save is sure to be refused.
    Field(2, 0)->setText(QStringLiteral("99999"));
    Press("save2");
    EXPECT_TRUE(page->GeometryRowForTest(2).MarkerVisible());  // refused: kept

    // Saving row 1 must not clear the marker of row 2, whose refused entry is still in its field.
    Press("save1");
    EXPECT_FALSE(page->GeometryRowForTest(1).MarkerVisible());
    EXPECT_TRUE(page->GeometryRowForTest(2).MarkerVisible());

    Field(0, 0)->setText(QStringLiteral("100"));
    Field(3, 0)->setText(QStringLiteral("100"));
    // Rewriting a field is itself a change of text, so the refresh has to end with the markers
    // hidden even though it touches all the fields.
    page->RefreshPage();
    for (int row = 0; row < 4; ++row) {
        EXPECT_FALSE(page->GeometryRowForTest(row).MarkerVisible()) << row;
    }
    // A refresh also rewrites the fields from the record.
    EXPECT_EQ(Field(2, 0)->text(), QString::number(link->outputWindow[0].width));
}

// The extents must be recalculated before the refresh, because the tile scale is taken from them:
// resolution 9 gives an output width of 3152. The refresh also applies the wipe rule, which
// disables effect3.
TEST_F(SwitcherTiles, RefreshFollowsAResolutionChange) {
    Open({}, WithPip(0));
    link->resolution = 9;
    UpdateCanvasSizes(*link);
    page->RefreshPage();
    EXPECT_DOUBLE_EQ(page->TileForTest(2)->scaleX, 3152.0 / page->OutputCanvasForTest().pixelWidth);
    EXPECT_FALSE(Button("effect3")->isEnabled());
}

// Zero extents would mean a division by zero when device units are scaled to pixels. The tile is
// expected at 0, 0 instead, while its device size still comes from the record.
TEST_F(SwitcherTiles, UnknownResolutionDoesNotBreakThePlacement) {
    Open({}, WithPip(1));
    link->outputCanvasWidth = 0;
    link->outputCanvasHeight = 0;
    page->RefreshPage();
    const DiagramRect rect = page->TileForTest(2)->GetRect();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(page->TileForTest(2)->deviceWidth, link->outputWindow[0].width);
    // Any save against a zero extent is out of range.
    Type(2, {"10", "10", "0", "0"});
    Press("save2");
    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Data out of range")});
}

}  // namespace
