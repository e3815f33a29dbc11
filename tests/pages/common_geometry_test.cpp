// The shared geometry pieces: reading fields, the window check, the rows and their markers.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <climits>

#include "common/geometry_row.h"
#include "common/window_geometry.h"
#include "dialog_units.h"
#include "round_button.h"

namespace {

// Checks how typed geometry becomes numbers, whether a window fits its extent, how entered offsets
// map to stored ones, and how a row of fields reports unsaved edits. The first two run tables of
// cases through plain functions; the others work on real widgets that are never shown on screen.
// Entered starts lie 32 and 8 below the stored ones, and the same numbers return as the lowest
// starts that the window check accepts.
struct FieldCase {
    const char* text;
    int value;
};

class CommonReadField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CommonReadField, SignedNumberOrZero) {
    EXPECT_EQ(ReadSignedField(QString::fromUtf8(GetParam().text)), GetParam().value);
}

// The whole text has to be a number, so "12abc" gives 0 and not 12, while blanks around it are
// ignored. Values out of range stop at the limits: 4294968256 is 2^32 + 960 and would become a
// believable 960 if it wrapped to 32 bits.
INSTANTIATE_TEST_SUITE_P(Texts, CommonReadField,
                         ::testing::Values(FieldCase{"1920", 1920}, FieldCase{"-32", -32},
                                           FieldCase{" 7 ", 7}, FieldCase{"abc", 0},
                                           FieldCase{"", 0}, FieldCase{"-", 0},
                                           FieldCase{"12abc", 0}, FieldCase{"99999999999", INT_MAX},
                                           FieldCase{"-99999999999999999999", INT_MIN},
                                           FieldCase{"+4294968256", INT_MAX}));

struct FitCase {
    EnteredWindow window;
    bool fits;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of FitCase. A failing
// case then prints as 1936x1096@0,0 and not as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.window.width << "x" << c.window.height << "@" << c.window.hStart << ","
        << c.window.vStart;
}

class CommonWindowFits : public ::testing::TestWithParam<FitCase> {};

// Extent 2000 x 1112, as for the 1920x1080 timings.
TEST_P(CommonWindowFits, AgainstTheExtent) {
    const FitCase& c = GetParam();
    EXPECT_EQ(EnteredWindowFits(c.window, 2000, 1112), c.fits);
}

// The cases sit on both sides of each limit. At start 0 the largest width is 1936, which is 2000
// less twice 32, and the largest height is 1096, which is 1112 less twice 8. INT_MIN with INT_MAX
// adds up to only -1, so a check of the sum against the extent alone would let it through.
INSTANTIATE_TEST_SUITE_P(
    Windows, CommonWindowFits,
    ::testing::Values(FitCase{{1936, 1096, 0, 0}, true}, FitCase{{1937, 1096, 0, 0}, false},
                      FitCase{{1936, 1097, 0, 0}, false}, FitCase{{100, 100, -32, -8}, true},
                      FitCase{{100, 100, -33, -8}, false}, FitCase{{100, 100, -32, -9}, false},
                      FitCase{{-1, 100, 0, 0}, false}, FitCase{{100, -1, 0, 0}, false},
                      // Sums that would overflow 32 bits are still refused.
                      FitCase{{100, 100, INT_MAX, 0}, false},
                      FitCase{{INT_MIN, 100, INT_MAX, 0}, false},
                      FitCase{{100, 100, 0, INT_MAX}, false}));

TEST(CommonWindowGeometry, OffsetsBothWays) {
    // Storing adds 32 to the horizontal start and 8 to the vertical one: 0 becomes 32 and -8
    // becomes 0. ToEntered has to undo exactly that and leave the size alone.
    const WindowRect stored = ToStored({1920, 1080, 0, -8});
    EXPECT_EQ(stored.hStart, 32);
    EXPECT_EQ(stored.vStart, 0);
    const EnteredWindow entered = ToEntered(stored);
    EXPECT_EQ(entered.hStart, 0);
    EXPECT_EQ(entered.vStart, -8);
    EXPECT_EQ(entered.width, 1920);
}

TEST(CommonGeometryRow, MarkerFollowsEditsUntilTheRowIsWrittenAndHidden) {
    QWidget page;
    CRoundButtonStyle style;
    CGeometryRow row(style, &page);
    int edits = 0;
    int saves = 0;
    row.OnEdited([&edits] { ++edits; });
    row.OnSave([&saves] { ++saves; });
    EXPECT_FALSE(row.MarkerVisible());

    // The text is set from code, not typed, and must still count as one edit and raise the marker.
    row.fields[1]->setText(QStringLiteral("12"));
    EXPECT_TRUE(row.MarkerVisible());
    EXPECT_EQ(edits, 1);

    // The values go to fields 0 to 3 as width, height, horizontal start and vertical start, so -32
    // lands in field 2.
    row.Write({10, 20, -32, 4});
    EXPECT_EQ(row.fields[2]->text(), QStringLiteral("-32"));
    const EnteredWindow read = row.Read();
    EXPECT_EQ(read.width, 10);
    EXPECT_EQ(read.height, 20);
    EXPECT_EQ(read.hStart, -32);
    EXPECT_EQ(read.vStart, 4);
    row.SetMarkerVisible(false);
    EXPECT_FALSE(row.MarkerVisible());

    row.saveButton->click();
    EXPECT_EQ(saves, 1);

    // A hidden row takes its marker with it; showing it again does not bring the marker.
    row.fields[0]->setText(QStringLiteral("1"));
    row.SetVisible(false);
    EXPECT_FALSE(row.MarkerVisible());
    row.SetVisible(true);
    EXPECT_FALSE(row.MarkerVisible());
    // The page is never shown, so isVisible would be false in any case; isHidden tells whether the
    // field itself was hidden.
    EXPECT_FALSE(row.fields[0]->isHidden());
}

// What the Mosaic page's rows need: digits-only fields, a field that leaves the marker alone
// and a reference number beside each field, placed between the fields.
TEST(CommonGeometryRow, DigitsOnlyQuietFieldAndReferences) {
    QWidget page;
    page.resize(800, 200);
    CRoundButtonStyle style;
    CGeometryRow digits(style, &page, 2);
    digits.SetDigitsOnly();
    // Sent as key presses because a Qt validator restricts typing but not setText. Of the four
    // characters only 1 and 2 may arrive.
    for (const QChar typed : QStringLiteral("-1a2")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(typed));
        QCoreApplication::sendEvent(digits.fields[0], &key);
    }
    EXPECT_EQ(digits.fields[0]->text(), QStringLiteral("12"));

    CGeometryRow row(style, &page);
    int edits = 0;
    row.OnEdited([&edits] { ++edits; });
    // Silences field 0 completely: neither the marker nor the edit callback reacts to it, while
    // field 1 still triggers both.
    row.SetRaisesMarker(0, false);
    row.fields[0]->setText(QStringLiteral("5"));
    EXPECT_FALSE(row.MarkerVisible());
    EXPECT_EQ(edits, 0);
    row.fields[1]->setText(QStringLiteral("5"));
    EXPECT_TRUE(row.MarkerVisible());
    EXPECT_EQ(edits, 1);

    QLabel source(QStringLiteral("Auto Calculation"), &page);
    row.AddReferenceLabels(20, &source);
    ASSERT_EQ(row.references.size(), 4u);
    row.SetReference(2, -32);
    EXPECT_EQ(row.references[2]->text(), QStringLiteral("-32"));
    // A reader hears the number with the field, and the marker while it is shown.
    EXPECT_EQ(row.fields[2]->accessibleDescription(),
              QStringLiteral("Auto Calculation -32 unsaved"));
    row.SetMarkerVisible(false);
    EXPECT_EQ(row.fields[2]->accessibleDescription(), QStringLiteral("Auto Calculation -32"));
    // Positions mean something only after Place, so the geometry is compared from here on. The
    // last reference has no field to its right, hence the bound on i + 1.
    row.Place(DialogUnits(page.font()), 0, 0, 40, 30, 4, 30);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GT(row.references[i]->x(), row.fields[i]->geometry().right());
        if (i + 1 < 4) {
            EXPECT_LT(row.references[i]->geometry().right(), row.fields[i + 1]->x());
        }
    }
}

TEST(CommonGeometryRow, MarkerIsARedDiscOnWhite) {
    QWidget page;
    CRoundButtonStyle style;
    CGeometryRow row(style, &page);
    const QImage marker = row.marker->pixmap().toImage();
    EXPECT_EQ(marker.size(), QSize(9, 9));
    // In a 9 x 9 image, pixel (4, 4) is the centre of the disc and (0, 0) a corner outside it.
    // QColor drops the alpha of a pixel value, so a corner left at zero would read as black and
    // fail.
    EXPECT_EQ(QColor(marker.pixel(4, 4)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(marker.pixel(0, 0)), QColor(255, 255, 255));
}

}  // namespace
