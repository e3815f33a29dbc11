// The geometry groups of the Mosaic page: limits, frames, markers, tiles, reference values and
// auto calculation, against the simulator.

#include <QRegularExpressionValidator>

#include "mosaic_fixture.h"

namespace {

using Groups = std::array<bool, 4>;

// The group number is also the number of its Save button, save0 to save3, and its place in
// Markers().
constexpr int kLed = Mosaic::kLedTotal;
constexpr int kUnit = Mosaic::kUnitArea;
constexpr int kIn = Mosaic::kInputWindow;
constexpr int kOut = Mosaic::kOutputWindow;

// The 1920 x 1080 timing (canvases 2000 x 1112), wall of two outputs side by side, working on
// the second output in memory M1.
std::function<void(SimState&)> SecondOutput() {
    return [](SimState& s) { s.windowIndex = 1; };
}

class MosaicGeometry : public MosaicFixture {
protected:
    // Expects exactly one message and no frame since the last ClearSeen, so a test that has
    // already saved something must clear first. The marker stays up because the typed values are
    // still not in the record.
    void ExpectRefused(int group) {
        EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Data out of range")});
        // Stops the helper before messages[0] is read from an empty list; the calling test itself
        // goes on.
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].title, QStringLiteral("System information"));
        EXPECT_TRUE(Frames().empty());
        EXPECT_TRUE(Marker(group));
    }
};

// Sizes are text because they are typed into the fields, which also allows a number too large for
// an int.
struct WallCase {
    const char* name;
    const char* width;
    const char* height;
    bool accepted;
};

void PrintTo(const WallCase& c, std::ostream* os) {
    *os << c.name;
}

class MosaicWallSave : public MosaicGeometry, public ::testing::WithParamInterface<WallCase> {};

// App. Mode 2 on the 1440 x 1440 timing: output canvas 1520 x 1472, two outputs.
TEST_P(MosaicWallSave, UpToTwoOutputsOfFourteenForty) {
    const WallCase& c = GetParam();
    SimOptions options;
    // Resolution 1 selects the 1440 x 1440 timing, so the limit of two outputs is 2 × 1440 = 2880
    // both ways.
    options.resolution = 1;
    Open(options);
    ASSERT_EQ(link->outputCanvasWidth, 1520);
    const int widthBefore = link->ledTotalWidth;
    Type(kLed, {c.width, c.height});
    ASSERT_TRUE(Marker(kLed));
    Press("save0");
    if (!c.accepted) {
        ExpectRefused(kLed);
        EXPECT_EQ(link->ledTotalWidth, widthBefore);
        // A refused save leaves the typed text in place for correction instead of putting the
        // record's values back.
        EXPECT_EQ(Fields(kLed),
                  (std::vector<QString>{QString::fromUtf8(c.width), QString::fromUtf8(c.height)}));
        return;
    }
    EXPECT_TRUE(messages.empty());
    const int width = std::atoi(c.width);
    const int height = std::atoi(c.height);
    EXPECT_EQ(link->ledTotalWidth, width);
    EXPECT_EQ(link->ledTotalHeight, height);
    // Each value goes out high byte first: 2880 is 0x0B40 and is sent as 0x0B, 0x40.
    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame(
                              {0x14, 0x00, width >> 8, width & 0xFF, height >> 8, height & 0xFF})});
    EXPECT_FALSE(Marker(kLed));
    EXPECT_EQ(sim->State().ledTotalWidth, width);
}

INSTANTIATE_TEST_SUITE_P(Cases, MosaicWallSave,
                         ::testing::Values(WallCase{"Largest", "2880", "2880", true},
                                           WallCase{"Smallest", "64", "64", true},
                                           WallCase{"WidthPast", "2881", "1000", false},
                                           WallCase{"HeightPast", "1000", "2881", false},
                                           WallCase{"WidthBelow", "63", "1000", false},
                                           WallCase{"HugeNumber", "99999999999", "1000", false}),
                         [](const ::testing::TestParamInfo<WallCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MosaicGeometry, WallFieldsTakeDigitsOnly) {
    Open();
    for (int field = 0; field < 2; ++field) {
        const QValidator* validator = Field(kLed, field)->validator();
        ASSERT_NE(validator, nullptr);
        // The validator must answer Invalid and not Intermediate, since a line edit lets the user
        // go on typing through an Intermediate text.
        for (const char* text : {"-5", "12a", "1 2"}) {
            QString input = QString::fromLatin1(text);
            // validate() takes the text and the cursor position by reference and may change them,
            // so each call gets fresh variables.
            int position = 0;
            EXPECT_EQ(validator->validate(input, position), QValidator::Invalid) << text;
        }
        QString digits = QStringLiteral("3840");
        int position = 0;
        EXPECT_EQ(validator->validate(digits, position), QValidator::Acceptable);
    }
    // A window's starts take a leading minus, and nothing else beyond digits.
    const QValidator* start = Field(kIn, 2)->validator();
    ASSERT_NE(start, nullptr);
    const struct {
        const char* text;
        QValidator::State state;
    } starts[] = {{"-32", QValidator::Acceptable},
                  {"12a", QValidator::Invalid},
                  {"1-2", QValidator::Invalid}};
    for (const auto& c : starts) {
        QString input = QString::fromLatin1(c.text);
        int position = 0;
        EXPECT_EQ(start->validate(input, position), c.state) << c.text;
    }
}

TEST_F(MosaicGeometry, UnitAreaSaveSendsStartsWithoutOffsets) {
    Open({}, SecondOutput());
    Type(kUnit, {"1920", "1080", "1920", "0"});
    Press("save1");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Rect(link->unitArea), (std::array<int, 4>{1920, 1080, 1920, 0}));
    // After the command and a 0 byte come hStart, width, vStart and height, two bytes each: 0x0780
    // is 1920 and 0x0438 is 1080. The start goes out as 1920, without the 32 that window starts
    // get, and the byte after the command stays 0 though the second output is selected.
    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame(
                              {0x15, 0x00, 0x07, 0x80, 0x07, 0x80, 0x00, 0x00, 0x04, 0x38})});
    EXPECT_EQ(Fields(kUnit), (std::vector<QString>{"1920", "1080", "1920", "0"}));
    EXPECT_FALSE(Marker(kUnit));
}

// 1920 is a valid width and 1921 lies on the wall, but together they end at 3841, one past 3840.
// The check has to look at the sum, not at the values one by one.
TEST_F(MosaicGeometry, UnitAreaPastTheWallIsRefusedThoughEachValueFits) {
    Open({}, SecondOutput());
    ASSERT_EQ(link->ledTotalWidth, 3840);
    const WindowRect before = link->unitArea;
    Type(kUnit, {"1920", "1080", "1921", "0"});
    Press("save1");
    ExpectRefused(kUnit);
    EXPECT_EQ(Rect(link->unitArea), Rect(before));
    EXPECT_EQ(Field(kUnit, 2)->text(), QStringLiteral("1921"));
}

// The record keeps starts with the offsets added and the fields show them without: -32 + 32 = 0
// and -8 + 8 = 0. So -32 and -8 are the lowest starts, and -33 would be stored as -1.
TEST_F(MosaicGeometry, InputWindowAtTheOffsetsIsStoredAtZero) {
    Open({}, SecondOutput());
    Type(kIn, {"1920", "1080", "-32", "-8"});
    Press("save2");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Rect(link->inputWindow[1]), (std::array<int, 4>{1920, 1080, 0, 0}));
    // Byte 3 is the selected output.
    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame(
                              {0x12, 0x01, 0x00, 0x00, 0x07, 0x80, 0x00, 0x00, 0x04, 0x38})});
    EXPECT_EQ(Fields(kIn), (std::vector<QString>{"1920", "1080", "-32", "-8"}));
    EXPECT_FALSE(Marker(kIn));
    EXPECT_EQ(Rect(sim->State().inputWindow[1]), (std::array<int, 4>{1920, 1080, 0, 0}));

    // Forgets the accepted save's frame; ExpectRefused would otherwise count it against the second
    // save.
    ClearSeen();
    Type(kIn, {"1920", "1080", "-33", "-8"});
    Press("save2");
    ExpectRefused(kIn);
    EXPECT_EQ(link->inputWindow[1].hStart, 0);
}

TEST_F(MosaicGeometry, WidestInputWindowEndsExactlyAtTheCanvas) {
    Open();
    Type(kIn, {"1936", "1080", "32", "0"});
    Press("save2");
    EXPECT_TRUE(messages.empty());
    // The stored start is 32 + 32 = 64, and 64 + 1936 = 2000 is the canvas width exactly.
    EXPECT_EQ(Rect(link->inputWindow[0]), (std::array<int, 4>{1936, 1080, 64, 8}));
}

TEST_F(MosaicGeometry, WindowSavePlacesItsTileTruncated) {
    Open({}, SecondOutput());
    CPageCanvas& canvas = page->OutputCanvasForTest();
    Type(kOut, {"1001", "333", "1", "1"});
    Press("save3");
    // The frame carries stored starts: 1 + 32 = 33 is 0x0021 and 1 + 8 = 9 is 0x0009, while 1001
    // is 0x03E9 and 333 is 0x014D. The four different values also pin the order hStart, width,
    // vStart, height.
    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame(
                              {0x13, 0x01, 0x00, 0x21, 0x03, 0xE9, 0x00, 0x09, 0x01, 0x4D})});
    const CDiagramButton* tile = page->OutputTileForTest();
    EXPECT_EQ(tile->deviceX, 33);
    EXPECT_EQ(tile->deviceY, 9);
    EXPECT_EQ(tile->deviceWidth, 1001);
    EXPECT_EQ(tile->deviceHeight, 333);
    const double sx = static_cast<double>(canvas.pixelWidth) / 2000;
    const double sy = static_cast<double>(canvas.pixelHeight) / 1112;
    const int left = static_cast<int>(33 * sx);
    const int top = static_cast<int>(9 * sy);
    // Start and size are scaled and truncated separately and only then added. At a scale of 0.3,
    // left is 9 and right 9 + 300 = 309, whereas scaling the end 1034 in one go would give 310.
    // Rounding or scaling the end directly can therefore shift the edge by a pixel.
    EXPECT_EQ(tile->GetRect(), (DiagramRect{left, top, left + static_cast<int>(1001 * sx),
                                            top + static_cast<int>(333 * sy)}));
    // The input tile did not move.
    EXPECT_EQ(page->InputTileForTest()->deviceWidth, link->inputWindow[1].width);
}

TEST_F(MosaicGeometry, LettersInAWindowFieldReadAsZero) {
    Open();
    // setText goes past a line edit's validator, which holds back only what the user types, so
    // letters can reach the save.
    Type(kOut, {"1920", "x", "abc", ""});
    Press("save3");
    EXPECT_TRUE(messages.empty());
    // Unreadable and empty texts count as 0, and the starts still get their offsets, 0 + 32 and 0
    // + 8. A height of 0 is accepted, and the fields are rewritten with the numbers that were
    // stored.
    EXPECT_EQ(Rect(link->outputWindow[0]), (std::array<int, 4>{1920, 0, 32, 8}));
    EXPECT_EQ(Fields(kOut), (std::vector<QString>{"1920", "0", "0", "0"}));
}

TEST_F(MosaicGeometry, EveryFieldRaisesItsGroupsMarkerAndASaveClearsOnlyItsOwn) {
    Open();
    EXPECT_EQ(Markers(), (Groups{false, false, false, false}));
    // The unit width too.
    Field(kUnit, 0)->setText(QStringLiteral("1000"));
    EXPECT_EQ(Markers(), (Groups{false, true, false, false}));
    Field(kLed, 1)->setText(QStringLiteral("1000"));
    Field(kIn, 3)->setText(QStringLiteral("10"));
    Field(kOut, 0)->setText(QStringLiteral("1000"));
    EXPECT_EQ(Markers(), (Groups{true, true, true, true}));

    // The input group is saved while the other three are still marked, which shows that a save
    // neither stores nor clears a neighbour's typing.
    Press("save2");
    EXPECT_EQ(Markers(), (Groups{true, true, false, true}));
    Press("save0");
    EXPECT_EQ(Markers(), (Groups{false, true, false, true}));
    // A refused save keeps its marker and leaves the others.
    Type(kOut, {"5000"});
    // 5000 is wider than the 2000 - 64 = 1936 columns a window may have.
    Press("save3");
    EXPECT_EQ(Markers(), (Groups{false, true, false, true}));
}

// Tiles follow the record, not the fields, so they stay put until a save or an auto calculation.
TEST_F(MosaicGeometry, TypingMovesNoTile) {
    Open();
    const DiagramRect before = page->InputTileForTest()->GetRect();
    Type(kIn, {"100", "100", "0", "0"});
    EXPECT_EQ(page->InputTileForTest()->GetRect(), before);
}

TEST_F(MosaicGeometry, OutOfRangeInChinese) {
    SimOptions options;
    options.language = 1;
    Open(options);
    Type(kLed, {"63", "63"});
    Press("save0");
    // A message has to exist before messages[0] is read below.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("值越界"));
    EXPECT_EQ(messages[0].title, QStringLiteral("系统信息"));
    EXPECT_TRUE(messages[0].chinese);
}

// A 3840 x 1080 wall, the unit screen its right half, the input 1920 x 1080.
std::function<void(SimState&)> RightHalfOfTheWall() {
    // The stored windows are deliberately not the ones auto calculation gives, so a test can tell
    // a recorded value from a computed one. Starts include the offsets: 132 - 32 = 100 and 108 - 8
    // = 100 are what the fields show.
    return [](SimState& s) {
        s.windowIndex = 1;
        s.ledTotalWidth = 3840;
        s.ledTotalHeight = 1080;
        s.unitArea[1] = {1920, 1080, 1920, 0};
        s.inputWindow[1] = {100, 100, 132, 108};
        s.outputWindow[1] = {200, 200, 232, 208};
    };
}

// The references come from the wall and the unit area, 1920 / 3840 × 1920 = 960 for the input
// width, while the fields keep the stored 100. Showing them must not write to the record, and the
// button is lit even though the two differ.
TEST_F(MosaicGeometry, RefreshShowsWhatAutoCalculationWouldGiveBesideTheRecord) {
    Open({}, RightHalfOfTheWall());
    EXPECT_EQ(Fields(kIn), (std::vector<QString>{"100", "100", "100", "100"}));
    const std::vector<QString> references = {
        Reference(kIn, 0),  Reference(kIn, 1),  Reference(kIn, 2),  Reference(kIn, 3),
        Reference(kOut, 0), Reference(kOut, 1), Reference(kOut, 2), Reference(kOut, 3)};
    EXPECT_EQ(references,
              (std::vector<QString>{"960", "1080", "960", "0", "1920", "1080", "0", "0"}));
    EXPECT_EQ(link->inputWindow[1].width, 100);
    EXPECT_TRUE(Button("autoCalculation")->latched());
}

TEST_F(MosaicGeometry, WallAndUnitSavesRecomputeTheReferenceValues) {
    Open({}, RightHalfOfTheWall());
    // Reads the labels afresh at each call, so the same lambda serves after both saves.
    auto inputReferences = [this] {
        return std::vector<QString>{Reference(kIn, 0), Reference(kIn, 1), Reference(kIn, 2),
                                    Reference(kIn, 3)};
    };
    Type(kLed, {"3000", "1000"});
    Press("save0");
    ASSERT_TRUE(messages.empty());
    // 1920 / 3000 × 1920 = 1228.8 and 1080 / 1000 × 1080 = 1166.4, both truncated. The unit area
    // is now taller than the wall, and the reference is shown all the same, past the 1112 rows of
    // the canvas.
    EXPECT_EQ(inputReferences(), (std::vector<QString>{"1228", "1166", "1228", "0"}));
    Type(kUnit, {"1000", "500", "1500", "250"});
    Press("save1");
    ASSERT_TRUE(messages.empty());
    // 1000 / 3000 × 1920 = 640, 500 / 1000 × 1080 = 540, 1500 / 3000 × 1920 = 960 and 250 / 1000 ×
    // 1080 = 270. The output reference follows the new unit width of 1000.
    EXPECT_EQ(inputReferences(), (std::vector<QString>{"640", "540", "960", "270"}));
    EXPECT_EQ(Reference(kOut, 0), QStringLiteral("1000"));
}

// A read-back while the page is open may move the record to another group of modes; the
// page keeps the wait and the limits of the mosaic it shows.
TEST_F(MosaicGeometry, TheRecallWaitAndTheWallLimitAreThePagesOwn) {
    Open({}, RightHalfOfTheWall());
    link->appMode = 0;  // the switcher
    Press("preset1");
    EXPECT_EQ(LongWaits(), std::vector<int>{500});
    ClearSeen();
    link->appMode = 4;  // four images: no mosaic outputs at all
    // 3840 is 2 × 1920, the very limit for the two outputs the page was opened with.
    Type(kLed, {"3840", "1080"});
    Press("save0");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(link->ledTotalWidth, 3840);
}

TEST_F(MosaicGeometry, AutoCalculationStoresTheSharesOfTheWall) {
    Open({}, RightHalfOfTheWall());
    // Typing that auto calculation must ignore: it works from the record's unit width of 1920, as
    // the unsaved 7 would give 7 / 3840 × 1920 = 3. The typed window values are overwritten by the
    // results.
    Type(kIn, {"5", "5", "5", "5"});
    Type(kOut, {"5"});
    Type(kUnit, {"7"});
    Press("autoCalculation");

    // The command carries no windows. The processor does the same arithmetic on its side, so page
    // and processor agree only while both calculate alike; the last two checks compare them.
    EXPECT_EQ(Commands(), std::vector<Frame>{MakeFrame({0x16})});
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(watcher.shown.isEmpty());
    // The input share 960 is stored as 960 + 32 = 992, and a start of 0 as 32 or 8.
    EXPECT_EQ(Rect(link->inputWindow[1]), (std::array<int, 4>{960, 1080, 992, 8}));
    EXPECT_EQ(Rect(link->outputWindow[1]), (std::array<int, 4>{1920, 1080, 32, 8}));
    EXPECT_EQ(Fields(kIn), (std::vector<QString>{"960", "1080", "960", "0"}));
    EXPECT_EQ(Fields(kOut), (std::vector<QString>{"1920", "1080", "0", "0"}));
    EXPECT_EQ(Reference(kIn, 2), QStringLiteral("960"));
    EXPECT_EQ(Reference(kOut, 0), QStringLiteral("1920"));
    // The window groups are in step again; the unit group keeps its typing.
    EXPECT_EQ(Markers(), (Groups{false, true, false, false}));
    // Tiles are placed by the stored start, offset included, not by the 960 shown in the field.
    EXPECT_EQ(page->InputTileForTest()->deviceX, 992);
    EXPECT_EQ(page->OutputTileForTest()->deviceWidth, 1920);
    // The processor came to the same windows.
    EXPECT_EQ(Rect(sim->State().inputWindow[1]), (std::array<int, 4>{960, 1080, 992, 8}));
    EXPECT_EQ(Rect(sim->State().outputWindow[1]), (std::array<int, 4>{1920, 1080, 32, 8}));
}

// No share of a wall without width exists, so the input references are 0, while the output
// reference still shows the unit's 1920. Auto calculation must then refuse before it sends or
// stores anything.
TEST_F(MosaicGeometry, WallWithoutWidthShowsZerosAndRefusesAutoCalculation) {
    Open({}, [](SimState& s) {
        s.ledTotalWidth = 0;
        s.unitArea[0] = {1920, 1080, 0, 0};
    });
    // Makes sure the zero width reached the record through the read-back; the rest of the test
    // depends on it.
    ASSERT_EQ(link->ledTotalWidth, 0);
    for (int field = 0; field < 4; ++field) {
        EXPECT_EQ(Reference(kIn, field), QStringLiteral("0"));
    }
    EXPECT_EQ(Reference(kOut, 0), QStringLiteral("1920"));
    const WindowRect before = link->inputWindow[0];

    Press("autoCalculation");
    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Data out of range")});
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ(Rect(link->inputWindow[0]), Rect(before));
}

// With a canvas of 0, taking off the margin of 80 would leave an active width of -80, and half of
// that is -40. The wall and unit area are valid here, so the refusal has to come from the canvas.
TEST_F(MosaicGeometry, AnUnknownResolutionRefusesAutoCalculation) {
    Open({}, RightHalfOfTheWall());
    // What a read-back leaves of a resolution outside the table.
    link->inputCanvasWidth = link->inputCanvasHeight = 0;
    link->outputCanvasWidth = link->outputCanvasHeight = 0;
    const WindowRect before = link->inputWindow[1];
    Press("autoCalculation");
    EXPECT_EQ(MessageTexts(messages), QStringList{QStringLiteral("Data out of range")});
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ(Rect(link->inputWindow[1]), Rect(before));
    // Only width and height are looked at, because a start may rightly begin with a minus.
    for (int field = 0; field < 2; ++field) {
        EXPECT_FALSE(Field(kIn, field)->text().startsWith(u'-')) << field;
    }
}

}  // namespace
