/*
 * Builds the program's pages against the simulator, in both languages or in device states picked
 * for one question, and checks what Qt's accessibility layer reports for them and where Tab goes.
 * The simulator must have its options and state before a page is constructed, since the tests
 * expect the page to open on those values. Free functions judge a finished page; the fixture's
 * Check connects, builds, judges and disconnects once per language, and tests that look for
 * particular values go through the same cycle by hand. Pages live in an inner scope wherever
 * TearDown is called within a test, so that they are gone before it runs.
 */
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <map>

#include "advanced/advanced.h"
#include "codes.h"
#include "colour/colour_page.h"
#include "common/geometry_row.h"
#include "common/page_buttons.h"
#include "common_page_fixture.h"
#include "communication/communication_page.h"
#include "mosaic/mosaic.h"
#include "multi_image/multi_image_page.h"
#include "round_button.h"
#include "sectioned_canvas.h"
#include "switcher/switcher_page.h"
#include "ui_text.h"

namespace {

// What a screen reader announces a control by: a drop-down list (whose name on Linux is its
// current item) by the label that labels it, anything else by its name.
QString NameOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    // An object without an interface counts as unnamed, so the name checks report it instead of
    // reading through null.
    if (iface == nullptr) {
        return {};
    }
    if (qobject_cast<QComboBox*>(object) != nullptr) {
        // Each relation pairs an interface with its kind, so front().first is the label itself. A
        // list that no label points to comes out unnamed, even though it has a current item.
        const auto labels = iface->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
    }
    return iface->text(QAccessible::Name);
}

// Drop-down lists count whether or not they can be typed into. An editable one holds a QLineEdit
// that matches here as well; the caller leaves that one out.
bool IsEntryField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// What a screen reader needs of a page: a window title; every entry field named, the ones
// shown each by a name of its own; every Tab stop named; every round button named with a
// press action; every canvas and each of its tiles named.
void ExpectPageAccessible(QDialog& page) {
    EXPECT_FALSE(page.windowTitle().isEmpty());

    // Only shown controls enter these two sets, so a field the page hides may share its name with
    // a shown one. Hidden fields still need a name.
    QSet<QString> shownFieldNames;
    QSet<QString> shownSelectionButtons;
    for (QWidget* widget : page.findChildren<QWidget*>()) {
        const QString name = NameOf(widget);
        // Object name and accessible name may both be empty, so the class name comes first to give
        // a failure message something to go by.
        const std::string where = widget->metaObject()->className() + std::string(" ") +
                                  widget->objectName().toStdString() + " \"" + name.toStdString() +
                                  "\"";
        // The line edit inside an editable drop-down list is part of that list, which is checked
        // by its own label.
        if (IsEntryField(widget) && qobject_cast<QComboBox*>(widget->parentWidget()) == nullptr) {
            EXPECT_FALSE(name.isEmpty()) << where;
            // Check never shows the page, so isVisible() would be false throughout; isVisibleTo()
            // tells whether the widget would appear if the page were shown.
            if (widget->isVisibleTo(&page)) {
                EXPECT_FALSE(shownFieldNames.contains(name)) << where;
                shownFieldNames.insert(name);
            }
        }
        // A widget with a focus proxy hands the focus on, so the operator lands on the proxy,
        // which this loop meets as a widget of its own.
        const bool tabStop = (widget->focusPolicy() & Qt::TabFocus) != 0 &&
                             widget->focusProxy() == nullptr && widget->isVisibleTo(&page) &&
                             widget->isEnabled();
        if (tabStop) {
            EXPECT_FALSE(name.isEmpty()) << "Tab stop " << where;
        }
        if (qobject_cast<CRoundButton*>(widget) != nullptr) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            // Selection buttons of like rows are told apart by their descriptions.
            if (iface->state().checkable && widget->isVisibleTo(&page)) {
                // Name and description together must be unique: two buttons named "A" described as
                // "x" and "y" give "A/x" and "A/y" and pass, while two giving "A/x" fail.
                const QString heard =
                    name + QLatin1Char('/') + iface->text(QAccessible::Description);
                EXPECT_FALSE(shownSelectionButtons.contains(heard)) << where;
                shownSelectionButtons.insert(heard);
            }
            EXPECT_FALSE(name.isEmpty()) << where;
            // ASSERT leaves only this function: the remaining widgets of the page go unchecked,
            // but the calling test carries on. It has to come before the next check, which uses
            // the action interface.
            ASSERT_NE(iface->actionInterface(), nullptr) << where;
            // A disabled button may lack the press action.
            EXPECT_TRUE(iface->actionInterface()->actionNames().contains(
                            QAccessibleActionInterface::pressAction()) ||
                        !widget->isEnabled())
                << where;
        }
        if (qobject_cast<CDiagramEditor*>(widget) != nullptr) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            EXPECT_FALSE(name.isEmpty()) << where;
            // Without this a canvas that exposes no tiles would pass, as the loop below would not
            // run at all.
            EXPECT_GT(iface->childCount(), 0) << where;
            for (int i = 0; i < iface->childCount(); ++i) {
                EXPECT_FALSE(iface->child(i)->text(QAccessible::Name).isEmpty()) << where << i;
            }
        }
    }
}

// The language stays at its default here; callers that need a certain one set it on the result
// before connecting.
SimOptions InMode(int appMode, int pip = 0) {
    SimOptions options;
    options.appMode = appMode;
    options.pip = pip;
    return options;
}

// On a mode page Tab goes as the page reads: row by row from the top, left to right within a
// row, the canvas last.
void ExpectTabInReadingOrder(QDialog& page) {
    std::vector<QWidget*> stops;
    // The focus chain is a ring that includes the page, so the walk starts after the page and ends
    // on coming back to it. Only direct children are kept, because geometry() is relative to the
    // parent and the rectangles compared below need a common origin.
    for (QWidget* w = page.nextInFocusChain(); w != &page; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisibleTo(&page) && w->isEnabled() &&
            w->parentWidget() == &page) {
            stops.push_back(w);
        }
    }
    // Guards back() against an empty list, and keeps the loop below from passing with next to
    // nothing to compare.
    ASSERT_GT(stops.size(), 2u);
    // The canvas is exempt from the position rule only as the last stop; one met earlier stays in
    // the list and fails in the loop.
    if (qobject_cast<CDiagramEditor*>(stops.back()) != nullptr) {
        stops.pop_back();
    }
    for (size_t i = 1; i < stops.size(); ++i) {
        EXPECT_EQ(qobject_cast<CDiagramEditor*>(stops[i]), nullptr) << "canvas before the end";
        const QRect a = stops[i - 1]->geometry();
        const QRect b = stops[i]->geometry();
        // Half the height of the earlier control separates "same row" from "next row". With a at
        // top 10 and height 20, its centre is 19 and the limit 29: a control of that height at top
        // 40 (centre 49) is in the next row, one at top 14 (centre 23) is in the same row and must
        // lie further right. A jump upwards by more than half a height meets neither condition.
        const bool nextRow = b.center().y() > a.center().y() + a.height() / 2;
        const bool sameRowRightwards =
            std::abs(b.center().y() - a.center().y()) <= a.height() / 2 && b.left() > a.left();
        EXPECT_TRUE(nextRow || sameRowRightwards)
            << NameOf(stops[i - 1]).toStdString() << " then " << NameOf(stops[i]).toStdString();
    }
}

class PageAccessibility : public PageFixture {
protected:
    // Runs the page checks once per language, each time on a fresh connection. The options are
    // taken by value because the language is overwritten in the loop; prepare can set simulator
    // state that the options do not cover.
    template <typename Page>
    void Check(SimOptions options, const std::function<void(SimState&)>& prepare = {}) {
        for (int language : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "language " << language);
            options.language = language;
            ConnectSim(options, prepare);
            {
                Page page(nullptr);
                ExpectPageAccessible(page);
                // A canvas is what marks a mode page here; pages without one are not held to the
                // reading order.
                if (page.template findChild<CDiagramEditor*>() != nullptr) {
                    ExpectTabInReadingOrder(page);
                }
            }
            // GoogleTest calls TearDown again after the test body, so the fixture's TearDown has
            // to bear being run twice in a row.
            TearDown();
        }
    }
};

TEST_F(PageAccessibility, SetupPages) {
    Check<CInformation>(InMode(0));
    Check<CAdvanced>(InMode(0));
    Check<COthers>(InMode(0));
    Check<COthers>(InMode(4));
}

TEST_F(PageAccessibility, SwitcherWithAndWithoutPip) {
    Check<CSizeSet>(InMode(0));
    Check<CSizeSet>(InMode(0, 1), [](SimState& state) { state.pipEnabled = 1; });
}

TEST_F(PageAccessibility, MosaicPages) {
    for (int appMode : {1, 2, 3}) {
        SCOPED_TRACE(appMode);
        Check<Mosaic>(InMode(appMode));
    }
}

TEST_F(PageAccessibility, MultiImagePages) {
    Check<COverlap>(InMode(4));
    Check<COverlap>(InMode(5));
}

// Which input is current, and which effect, can be told without the colour: exactly the
// latched buttons read as checked. The Save buttons, latched for their look, are no check boxes.
TEST_F(PageAccessibility, SwitcherSelectionsReadAsChecked) {
    ConnectSim(InMode(0), [](SimState& state) {
        state.windowInput[0] = kInputHdmi;
        state.transitionEffect = 2;
    });
    CSizeSet page(nullptr);
    const CHighlightGroup& row = page.InputsForTest().row;
    // Tab goes along the row as it is shown, V1 to SDI.
    for (int position = 1; position < kInputCount; ++position) {
        // The row is indexed by input code, not by place on the screen; kInputRowOrder turns a
        // position into its code. Each pass compares a button with its left-hand neighbour, hence
        // the start at 1.
        EXPECT_EQ(row.At(kInputRowOrder[position - 1])->nextInFocusChain(),
                  row.At(kInputRowOrder[position]))
            << position;
    }
    for (int code = 0; code < row.Size(); ++code) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(row.At(code));
        EXPECT_EQ(iface->role(), QAccessible::CheckBox) << code;
        EXPECT_TRUE(iface->state().checkable) << code;
        EXPECT_EQ(iface->state().checked, code == kInputHdmi) << code;
    }
    for (int e = 1; e <= 5; ++e) {
        auto* effect = page.findChild<CRoundButton*>(QStringLiteral("effect%1").arg(e));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(effect)->state().checked, e == 2) << e;
    }
    QAccessibleInterface* save =
        QAccessible::queryAccessibleInterface(page.GeometryRowForTest(0).saveButton);
    EXPECT_EQ(save->role(), QAccessible::Button);
    EXPECT_FALSE(save->state().checked);
    // Which of the Save buttons it is.
    EXPECT_EQ(save->text(QAccessible::Description), QStringLiteral("Input Image"));
}

// The unsaved marker is named, and shown and hidden with the marker.
TEST_F(PageAccessibility, UnsavedMarkerIsNamedAndFollowsTheMarker) {
    for (int language : {0, 1}) {
        SimOptions options = InMode(0);
        options.language = language;
        ConnectSim(options);
        {
            CSizeSet page(nullptr);
            // The marker's invisible state reflects real visibility, so on a page never shown it
            // would stay set even with the marker switched on.
            page.show();
            CGeometryRow& row = page.GeometryRowForTest(0);
            QAccessibleInterface* marker = QAccessible::queryAccessibleInterface(row.marker);
            EXPECT_EQ(marker->text(QAccessible::Name), UiText(TextKey::kUnsaved, language));
            EXPECT_TRUE(marker->state().invisible);
            // Taken before the edit, so that the later comparisons hold whatever the descriptions
            // are; trimmed() covers an empty one, where only the unsaved text remains without its
            // leading space.
            const QString save = row.saveButton->accessibleDescription();
            const QString field = row.fields[1]->accessibleDescription();
            // Field 0 is edited but field 1 is examined below: the marker's text has to reach the
            // whole row, not just the field that changed.
            row.fields[0]->setText(QStringLiteral("100"));
            EXPECT_FALSE(marker->state().invisible);
            // Heard on the Save button and on the fields too.
            const QString unsaved = UiText(TextKey::kUnsaved, language);
            EXPECT_EQ(row.saveButton->accessibleDescription(),
                      (save + QLatin1Char(' ') + unsaved).trimmed());
            EXPECT_EQ(row.fields[1]->accessibleDescription(),
                      (field + QLatin1Char(' ') + unsaved).trimmed());
            row.SetMarkerVisible(false);
            EXPECT_TRUE(marker->state().invisible);
            EXPECT_EQ(row.saveButton->accessibleDescription(), save);
            EXPECT_EQ(row.fields[1]->accessibleDescription(), field);
        }
        TearDown();
    }
}

// Tab lands on the checked button of each radio group, once per group, so that no arrow key
// (which checks the next button at once) is needed to learn the current choice; the arrows
// still move within the group.
const QObject* GroupOf(const QRadioButton* radio) {
    // Qt keeps radio buttons exclusive within their QButtonGroup or, without one, among those of
    // the same parent, so either object identifies the group.
    return radio->group() != nullptr ? static_cast<const QObject*>(radio->group())
                                     : radio->parent();
}

void ExpectTabOnCheckedRadios(QDialog& page) {
    page.show();
    // focusWidget() is null while no window of the application is active, and the walk needs a
    // widget to start from.
    QApplication::setActiveWindow(&page);
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    std::map<const QObject*, int> visits;
    QWidget* at = first;
    // The bound ends the walk if Tab never returns to its start, for instance when it is caught
    // between later widgets; the check after the loop then fails.
    for (int step = 0; step < 200; ++step) {
        if (auto* radio = qobject_cast<QRadioButton*>(at)) {
            const QObject* group = GroupOf(radio);
            bool anyChecked = false;
            for (QRadioButton* other : page.findChildren<QRadioButton*>()) {
                anyChecked = anyChecked || (GroupOf(other) == group && other->isChecked());
            }
            // A group with nothing checked has no choice to land on, so any of its buttons may
            // take the Tab stop.
            EXPECT_TRUE(radio->isChecked() || !anyChecked) << radio->objectName().toStdString();
            // The walk stops on reaching the first widget again, before counting it twice, so a
            // count of 2 means that two buttons of one group are Tab stops.
            ++visits[group];
        }
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        if (at == first) {
            break;
        }
    }
    EXPECT_EQ(at, first) << "Tab came back round";
    for (const auto& [group, count] : visits) {
        EXPECT_EQ(count, 1);
    }
    // A page on which Tab met no radio button would otherwise pass without proving anything.
    EXPECT_FALSE(visits.empty());
}

TEST_F(PageAccessibility, TabLandsOnTheCheckedRadioOfEachGroup) {
    const struct {
        int appMode;
        int out4Mode;
        int language;
    } cases[] = {{0, 1, 1}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out4Mode);
        SimOptions options = InMode(c.appMode);
        options.language = c.language;
        ConnectSim(options, [&](SimState& state) { state.out4Mode = c.out4Mode; });
        {
            CAdvanced page(nullptr);
            ExpectTabOnCheckedRadios(page);
            auto* follow = page.findChild<QRadioButton*>(QStringLiteral("out4FollowRadio"));
            auto* fixed = page.findChild<QRadioButton*>(QStringLiteral("out4FixedRadio"));
            // The Tab stop follows the device's setting: with out4Mode 0 the Follow button has it
            // and the Fixed button does not, with 1 the other way round.
            EXPECT_EQ((follow->focusPolicy() & Qt::TabFocus) != 0, c.out4Mode == 0);
            EXPECT_EQ((fixed->focusPolicy() & Qt::TabFocus) != 0, c.out4Mode == 1);
        }
        {
            CInformation page(nullptr);
            ExpectTabOnCheckedRadios(page);
            // An arrow checks the next device ID and the Tab stop goes with it.
            auto* first = page.findChild<QRadioButton*>(QStringLiteral("deviceIdRadio1"));
            auto* second = page.findChild<QRadioButton*>(QStringLiteral("deviceIdRadio2"));
            // Makes the first ID the checked one whatever the page opened with, so that a single
            // Right must lead to the second.
            first->click();
            first->setFocus(Qt::TabFocusReason);
            QTest::keyClick(first, Qt::Key_Right);
            EXPECT_TRUE(second->isChecked());
            EXPECT_NE(second->focusPolicy() & Qt::TabFocus, 0);
            EXPECT_EQ(first->focusPolicy() & Qt::TabFocus, 0);
        }
        TearDown();
    }
    ConnectSim(InMode(1), [](SimState& state) { state.switchMode = 1; });
    {
        Mosaic page(nullptr);
        ExpectTabOnCheckedRadios(page);
    }
    TearDown();
    // The image choice of the border settings.
    ConnectSim(InMode(4));
    // Needs no inner scope: the page goes at the end of the test body, before the fixture's own
    // TearDown.
    COthers page(nullptr);
    ExpectTabOnCheckedRadios(page);
}

// The Mosaic page's four Save buttons carry their group, and each window field the number
// Auto Calculation gives beside it.
TEST_F(PageAccessibility, MosaicSaveButtonsAndReferenceNumbersAreToldApart) {
    // The texts in saves stand in the order of the buttons' object names, save0 to save3.
    const struct {
        int language;
        const char* saves[4];
        const char* calculation;
    } cases[] = {
        {0, {"LED Total", "Unit Screen", "Input Image", "Output Image"}, "Auto Calculation"},
        {1, {"LED 总尺寸", "单元屏", "输入图像", "输出图像"}, "自动计算"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SimOptions options = InMode(1);
        options.language = c.language;
        ConnectSim(options);
        {
            Mosaic page(nullptr);
            for (int group = 0; group < 4; ++group) {
                auto* save = page.findChild<CRoundButton*>(QStringLiteral("save%1").arg(group));
                EXPECT_EQ(
                    QAccessible::queryAccessibleInterface(save)->text(QAccessible::Description),
                    QString::fromUtf8(c.saves[group]));
            }
            auto* reference = page.findChild<QLabel*>(QStringLiteral("reference2_0"));
            auto* field = page.findChild<QLineEdit*>(QStringLiteral("field2_0"));
            // An empty number would let the comparison below accept a description that gives none.
            // With a reference of "1920" the field must read "Auto Calculation 1920" in English.
            ASSERT_FALSE(reference->text().isEmpty());
            EXPECT_EQ(field->accessibleDescription(),
                      QString::fromUtf8(c.calculation) + QLatin1Char(' ') + reference->text());
        }
        TearDown();
    }
}

}  // namespace
