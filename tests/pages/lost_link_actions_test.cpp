// After the link is lost, every action of a mode page asks to open the communication and
// changes nothing: no progress, no field, no record, no tile; an unsaved marker stays up.

#include "mosaic/mosaic_calculation.h"
#include "mosaic_fixture.h"
#include "multi_image_fixture.h"

namespace {

const QString kOpenFirst = QStringLiteral("Please open the communication");

class MosaicLostLink : public MosaicFixture {};

TEST_F(MosaicLostLink, EveryActionAsksToOpenTheCommunication) {
    Open();
    LoseLink();
    constexpr int kInputWindow = Mosaic::kInputWindow;
    // The state is recorded after the link is lost, so the comparisons below show only what the
    // buttons change.
    const std::vector<QString> inputFields = Fields(kInputWindow);
    const std::vector<int> outputs = LatchedOutputs();
    const WindowRect input = link->inputWindow[MosaicSlot(*link)];
    const struct {
        const char* button;
        int typedGroup;  // -1: nothing typed
    } cases[] = {{"output1", -1},
                 {"autoCalculation", -1},
                 {"preset2", -1},
                 {"save0", Mosaic::kLedTotal},
                 {"save1", Mosaic::kUnitArea},
                 {"save2", kInputWindow},
                 {"save3", Mosaic::kOutputWindow}};
    // The cases share one page, so typing from one row can still be there in the next. Rows with
    // -1 compare the input window's fields with their first values and therefore stand before
    // save2, which types into them.
    for (const auto& c : cases) {
        messages.clear();
        if (c.typedGroup >= 0) {
            Type(c.typedGroup, {"100", "100"});
        }
        Press(QString::fromUtf8(c.button));
        EXPECT_EQ(MessageTexts(messages), QStringList{kOpenFirst}) << c.button;
        EXPECT_TRUE(watcher.shown.isEmpty()) << c.button;
        EXPECT_EQ(LatchedOutputs(), outputs) << c.button;
        EXPECT_EQ(Rect(link->inputWindow[MosaicSlot(*link)]), Rect(input)) << c.button;
        // After typing, the fields differ from the recorded ones by design, so the marker is
        // checked instead: a refused save must leave it up.
        if (c.typedGroup >= 0) {
            EXPECT_TRUE(Marker(c.typedGroup)) << c.button;
        } else {
            EXPECT_EQ(Fields(kInputWindow), inputFields) << c.button;
        }
    }
}

class OverlapLostLink : public OverlapFixture {};

TEST_F(OverlapLostLink, SavesDragsAndMemoriesAskToOpenTheCommunication) {
    Open(4);
    Show();
    LoseLink();
    const WindowRect window = link->outputWindow[0];
    // Taken before the drag, since the mouse positions below are relative to where the tile
    // starts.
    const QRect tile = TileOnScreen(0);
    const double left = page->TileForTest(0)->GetLeft();

    messages.clear();
    // Typed into row 1 while tile 0 is dragged, so putting the tile back must not discard another
    // window's typing.
    Type(1, {"600", "300", "10", "10"});
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, tile.topLeft() + QPoint(20, 30));
    // From (20, 30) to (60, 50) the tile is pulled 40 pixels right and 20 down, so an unchanged
    // left edge afterwards means it was put back.
    QTest::mouseMove(Viewport(), tile.topLeft() + QPoint(60, 50));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier,
                        tile.topLeft() + QPoint(60, 50));
    Settle();
    EXPECT_EQ(MessageTexts(messages), QStringList{kOpenFirst});
    EXPECT_EQ(link->outputWindow[0].hStart, window.hStart);
    EXPECT_DOUBLE_EQ(page->TileForTest(0)->GetLeft(), left) << "the tile goes back";
    // The tile's device position must agree with the link's record as well as its place on screen.
    EXPECT_EQ(page->TileForTest(0)->deviceX, window.hStart);
    EXPECT_TRUE(page->WindowRowForTest(1).MarkerVisible()) << "the typing is kept";

    for (const char* button : {"save1", "preset1", "image2", "time2"}) {
        messages.clear();
        // Recorded anew for each button, so a refused preset1 must leave the latched preset as it
        // was just before the press.
        const std::vector<int> presets = Latched("preset", 4);
        Press(QString::fromUtf8(button));
        EXPECT_EQ(MessageTexts(messages), QStringList{kOpenFirst}) << button;
        EXPECT_TRUE(watcher.shown.isEmpty()) << button;
        EXPECT_EQ(Latched("preset", 4), presets) << button;
        EXPECT_TRUE(page->WindowRowForTest(1).MarkerVisible()) << button;
        // The typed values stay in the row and don't reach the link's record, whose width remains
        // 960.
        EXPECT_EQ(link->outputWindow[1].width, 960) << button;
    }
}

}  // namespace
