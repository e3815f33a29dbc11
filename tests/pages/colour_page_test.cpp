/*
 * Drives the page for brightness, contrast, colour, output brightness and image borders against a
 * simulated processor, comparing the fields, the link's record and the frames sent. Typing a value
 * in range writes it to the record without sending; Set checks the range and sends, and Reset
 * sends the default. A border belongs to the slot in link->windowIndex, and the App. Mode decides
 * whether that slot lies in the window table or the layer table. Some tests hold the fake clock or
 * drop the link, to show that the window keeps running and that refused actions leave the record
 * alone.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "colour/colour_page.h"
#include "round_button.h"
#include "setup_page_fixture.h"

namespace {

// The helpers find controls by object name: a field's name plus "Edit", "Set" or "Reset" gives its
// edit and its buttons. The tests build on this to run through tables of field names, so renaming
// a control on the page breaks them at run time and not at compile time.
class ColourPageTest : public SetupPageTest<COthers> {
protected:
    // Connected to a processor started with `options` and then given `adjust`ed state; the
    // page opened on it, after `adjustLink` changed the record the connect read back.
    // The connect's read-back leaves windowIndex at the last image slot in the multi-image
    // modes (3 in App.M5, 2 in App.M6) and at the top layer in the switcher with PIP.
    void Open(SimOptions options = {}, const std::function<void(SimState&)>& adjust = {},
              const std::function<void(ProcessorLink&)>& adjustLink = {}) {
        StartSimulator(options, adjust);
        CreateLink();
        ConnectLink();
        // Comes after the connect, whose read-back would overwrite the change, and before the page
        // opens, so that the page is built on the changed record.
        if (adjustLink) {
            adjustLink(*link);
        }
        ClearFrames();
        OpenPage();
    }

    // In these tests 0 is the switcher, 1 to 3 are the mosaics, 4 shows four images and 5 three.
    // PIP is passed only with the switcher, where it decides whether there are borders to set.
    static SimOptions Mode(int appMode, int pip = 0) {
        SimOptions options;
        options.appMode = appMode;
        options.pip = pip;
        return options;
    }

    QLineEdit* Edit(const char* name) {
        return Child<QLineEdit>(QString::fromLatin1(name) + QStringLiteral("Edit"));
    }
    // Takes the whole object name, unlike Edit(), which adds the ending itself.
    CRoundButton* Button(const char* name) {
        return Child<CRoundButton>(QString::fromLatin1(name));
    }
    // Numbers run from 1 to 4 as on the captions; the slot in the record and in the frames is one
    // less, so IMG4 is slot 3.
    QRadioButton* Img(int number) {
        return Child<QRadioButton>(QStringLiteral("img%1Radio").arg(number));
    }
    QCheckBox* OpenBox() { return Child<QCheckBox>(QStringLiteral("openBox")); }

    // Takes texts and not numbers, so that values the page must refuse can be typed too. Each
    // setText() counts as typing: a value in range reaches the record at once, before any button
    // is pressed.
    void TypeBorder(const char* red, const char* green, const char* blue, const char* width) {
        Edit("red")->setText(QString::fromLatin1(red));
        Edit("green")->setText(QString::fromLatin1(green));
        Edit("blue")->setText(QString::fromLatin1(blue));
        Edit("width")->setText(QString::fromLatin1(width));
    }

    bool OutOfRangeShown(bool chinese = false) {
        // Exactly one message with the right text and title counts, so a refusal reported twice
        // fails as well.
        const bool shown = messages.size() == 1 &&
                           messages[0].text == (chinese ? QStringLiteral("越界")
                                                        : QStringLiteral("Out of range")) &&
                           messages[0].title == (chinese ? QStringLiteral("系统信息")
                                                         : QStringLiteral("System information"));
        // Emptied whatever the result, so that the next refusal is counted from zero. A second
        // call without a new message therefore returns false.
        messages.clear();
        return shown;
    }
};

TEST_F(ColourPageTest, OpensWithTheValuesReadFromTheProcessor) {
    Open(Mode(4), [](SimState& s) {
        s.brightness = 33;
        s.contrast = 44;
        s.colour = 55;
        s.outputBrightness = 20;
        // The values are enabled, red, green, blue and width. Slot 3 is where the connect leaves
        // windowIndex in this mode, so the page opens on IMG4 and shows this border.
        s.windowBorder[3] = {1, 10, 20, 30, 4};
    });
    EXPECT_EQ(Edit("brightness")->text(), QStringLiteral("33"));
    EXPECT_EQ(Edit("contrast")->text(), QStringLiteral("44"));
    EXPECT_EQ(Edit("colour")->text(), QStringLiteral("55"));
    EXPECT_EQ(Edit("outputBrightness")->text(), QStringLiteral("20"));
    EXPECT_TRUE(Img(4)->isChecked());
    EXPECT_TRUE(OpenBox()->isChecked());
    EXPECT_EQ(Edit("red")->text(), QStringLiteral("10"));
    EXPECT_EQ(Edit("green")->text(), QStringLiteral("20"));
    EXPECT_EQ(Edit("blue")->text(), QStringLiteral("30"));
    EXPECT_EQ(Edit("width")->text(), QStringLiteral("4"));
    for (const char* name :
         {"brightnessSet", "contrastReset", "outputBrightnessSet", "borderSet"}) {
        EXPECT_TRUE(Button(name)->latched()) << name;
    }
}

TEST_F(ColourPageTest, SetChecksTheRangeOfEachValue) {
    Open();
    struct Case {
        const char* field;
        const char* text;
        bool accepted;
        // Left empty for refused values, where no command is expected.
        std::vector<uint8_t> command;
    };
    // The picture values accept 0 to 100 and the output brightness 0 to 32; the cases try the
    // limits and the values just outside them. The first three commands carry the value as their
    // second data byte, after a 0, while 0x0B carries it as the first.
    const Case cases[] = {
        {"brightness", "101", false, {}},
        {"brightness", "-1", false, {}},
        {"brightness", "100", true, {0x08, 0, 100}},
        {"brightness", "", true, {0x08, 0, 0}},
        {"brightness", "7x", true, {0x08, 0, 0}},  // no number counts as 0
        {"contrast", "101", false, {}},
        {"contrast", "0", true, {0x09, 0, 0}},
        {"colour", "100", true, {0x0A, 0, 100}},
        {"colour", "-5", false, {}},
        {"outputBrightness", "33", false, {}},
        {"outputBrightness", "32", true, {0x0B, 32, 0}},
        {"outputBrightness", "-1", false, {}},
    };
    for (const Case& c : cases) {
        // Commands are compared as a whole list, so those of the case before have to go first.
        ClearFrames();
        const std::string field = c.field;
        Edit(c.field)->setText(QString::fromLatin1(c.text));
        Button((field + "Set").c_str())->click();
        if (c.accepted) {
            EXPECT_TRUE(messages.empty()) << c.field << " " << c.text;
            EXPECT_EQ(Commands(), std::vector<Frame>{Command(c.command)})
                << c.field << " " << c.text;
        } else {
            EXPECT_TRUE(OutOfRangeShown()) << c.field << " " << c.text;
            EXPECT_TRUE(Commands().empty()) << c.field << " " << c.text;
        }
        // Holds after an accepted value and after a refused one.
        EXPECT_TRUE(Button((field + "Set").c_str())->latched());
    }
    // Each record field holds the last value accepted above. Brightness went 100, then 0 for the
    // empty text and 0 for "7x"; colour kept its 100 when -5 was refused.
    EXPECT_EQ(link->brightness, 0);
    EXPECT_EQ(link->contrast, 0);
    EXPECT_EQ(link->colour, 100);
    EXPECT_EQ(link->outputBrightness, 32);
}

// A reader hears on the Set button what was set, until the field changes again; a refused
// value tells nothing.
TEST_F(ColourPageTest, SetTellsTheValueSetOnItsButton) {
    const struct {
        int language;
        const char* caption;
        const char* told;
    } cases[] = {{0, "Brightness", "Brightness set to 60"}, {1, "亮度", "亮度已设置为 60"}};
    Open();
    CRoundButton* set = Button("brightnessSet");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The page stays open: the language is switched in the record, and SetCaptions() relabels
        // the controls from it.
        link->language = c.language;
        page->SetCaptions();
        EXPECT_EQ(set->accessibleDescription(), QString::fromUtf8(c.caption));
        Edit("brightness")->setText(QStringLiteral("60"));
        set->click();
        EXPECT_EQ(set->accessibleDescription(), QString::fromUtf8(c.told));
        // The text change alone takes the told value back to the plain caption, before Set is
        // pressed. The refused Set that follows must leave it so.
        Edit("brightness")->setText(QStringLiteral("101"));
        EXPECT_EQ(set->accessibleDescription(), QString::fromUtf8(c.caption));
        set->click();
        EXPECT_EQ(set->accessibleDescription(), QString::fromUtf8(c.caption));
        // The refused 101 left a message behind; it is dropped before the next language.
        messages.clear();
    }
}

TEST_F(ColourPageTest, OutOfRangeMessageFollowsTheLanguage) {
    SimOptions chinese;
    chinese.language = 1;
    Open(chinese);
    Edit("brightness")->setText(QStringLiteral("101"));
    Button("brightnessSet")->click();
    EXPECT_TRUE(OutOfRangeShown(true));
}

TEST_F(ColourPageTest, ResetSendsAndShowsTheDefault) {
    // The starting values 1 to 4 differ from the defaults, so a Reset that did nothing would be
    // noticed.
    Open(SimOptions{}, [](SimState& s) {
        s.brightness = 1;
        s.contrast = 2;
        s.colour = 3;
        s.outputBrightness = 4;
    });
    struct Case {
        const char* field;
        const char* shown;
        std::vector<uint8_t> command;
        // A pointer to member lets each row name the record field that its Reset must write.
        int ProcessorLink::*record;
    };
    const Case cases[] = {
        {"brightness", "50", {0x08, 0, 50}, &ProcessorLink::brightness},
        {"contrast", "50", {0x09, 0, 50}, &ProcessorLink::contrast},
        {"colour", "50", {0x0A, 0, 50}, &ProcessorLink::colour},
        {"outputBrightness", "32", {0x0B, 32, 0}, &ProcessorLink::outputBrightness},
    };
    for (const Case& c : cases) {
        ClearFrames();
        Button((std::string(c.field) + "Reset").c_str())->click();
        EXPECT_EQ(Edit(c.field)->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Commands(), std::vector<Frame>{Command(c.command)}) << c.field;
        // The expected number is taken from the shown text, so the field and the record are held
        // to the same default.
        EXPECT_EQ(link.get()->*c.record, QString::fromLatin1(c.shown).toInt());
    }
}

TEST_F(ColourPageTest, TypingStoresValuesInRangeWithoutSending) {
    Open(Mode(4));
    Edit("brightness")->setText(QStringLiteral("70"));
    EXPECT_EQ(link->brightness, 70);
    // Out of range: the field keeps showing 170 while the record stays at the last good value, 70.
    Edit("brightness")->setText(QStringLiteral("170"));
    EXPECT_EQ(link->brightness, 70);
    Edit("outputBrightness")->setText(QStringLiteral("31"));
    EXPECT_EQ(link->outputBrightness, 31);
    // Width 0 is stored when typed, although the border's Set refuses it.
    TypeBorder("1", "2", "3", "0");
    // A reference and not a copy, so the check after typing 11 sees the record as it is then.
    const BorderSetting& border = link->windowBorder[link->windowIndex];
    EXPECT_EQ(border.red, 1);
    EXPECT_EQ(border.green, 2);
    EXPECT_EQ(border.blue, 3);
    EXPECT_EQ(border.width, 0);
    Edit("width")->setText(QStringLiteral("11"));
    EXPECT_EQ(border.width, 0);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ColourPageTest, BorderWidthZeroIsRefusedBySetButAcceptedByOpen) {
    Open(Mode(5));
    // The frame expected below carries this slot, so the test stops here if the connect left
    // another one.
    ASSERT_EQ(link->windowIndex, 2);
    TypeBorder("255", "0", "0", "0");
    Button("borderSet")->click();
    EXPECT_TRUE(OutOfRangeShown());
    EXPECT_TRUE(Commands().empty());
    // Empty until a border has been sent from this page; a refused Set must not fill it.
    EXPECT_FALSE(page->lastBorderEnabled.has_value());

    OpenBox()->click();
    EXPECT_TRUE(messages.empty());
    // The bytes after the command are slot 2, enabled 1, the colours 255, 0, 0 and width 0. The
    // same width that Set refused is sent here, because only Set insists on a width above 0.
    EXPECT_EQ(Commands(), std::vector<Frame>{Command({0x1C, 2, 1, 255, 0, 0, 0})});
    EXPECT_EQ(page->lastBorderEnabled, 1);
    EXPECT_EQ(sim->State().windowBorder[2], (SimBorder{1, 255, 0, 0, 0}));
}

// Runs the same steps in modes that keep their borders in different tables. The mode picks the
// command, 0x1C for windows and 0x1D for layers, and the image number picks the slot.
TEST_F(ColourPageTest, BorderSetSendsTheSlotOfTheModesTable) {
    struct Case {
        int appMode;
        int pip;
        int image;  // 1..4
        uint8_t command;
    };
    const Case cases[] = {
        {4, 0, 3, 0x1C},  // four images, IMG3: slot 2
        {5, 0, 2, 0x1C},
        {0, 1, 2, 0x1D},  // switcher with PIP, IMG2: layer 1
        {0, 1, 1, 0x1D},
    };
    for (const Case& c : cases) {
        Open(Mode(c.appMode, c.pip), [](SimState& s) { s.windowBorder[2].enabled = 1; });
        // Chooses the slot before the border is typed, since typed values go to the slot in
        // windowIndex.
        Img(c.image)->click();
        const int slot = c.image - 1;
        EXPECT_EQ(link->windowIndex, slot);
        TypeBorder("255", "128", "0", "3");
        OpenBox()->setChecked(true);
        // Drops what the image click sent, so that the comparison starts at the border's Set.
        ClearFrames();
        Button("borderSet")->click();
        // For IMG3 in mode 4 this is 0x1C, slot 2, enabled 1, then 255, 128, 0 and width 3.
        EXPECT_EQ(Commands(),
                  std::vector<Frame>{Command({c.command, uint8_t(slot), 1, 255, 128, 0, 3})})
            << c.appMode << " IMG" << c.image;
        // The command tells which table of the record must hold the new border. Looking in the
        // wrong one would read another border with the same slot number.
        const BorderSetting& entry =
            c.command == 0x1C ? link->windowBorder[slot] : link->layerBorder[slot];
        EXPECT_EQ(entry.red, 255);
        EXPECT_EQ(entry.green, 128);
        EXPECT_EQ(entry.blue, 0);
        EXPECT_EQ(entry.width, 3);
        EXPECT_EQ(page->lastBorderEnabled, 1);
    }
}

TEST_F(ColourPageTest, BorderSetChecksColoursAndWidth) {
    Open(Mode(4));
    // Each row breaks one limit and keeps the other values good, so the check of no other field
    // can cause the refusal.
    const char* refused[][4] = {{"256", "0", "0", "1"},
                                {"0", "-1", "0", "1"},
                                {"0", "0", "999", "1"},
                                {"0", "0", "0", "11"}};
    for (const auto& fields : refused) {
        TypeBorder(fields[0], fields[1], fields[2], fields[3]);
        Button("borderSet")->click();
        // The helper empties the messages, so each row has to produce a refusal of its own.
        EXPECT_TRUE(OutOfRangeShown()) << fields[0] << fields[1] << fields[2] << fields[3];
    }
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ColourPageTest, BorderGroupIsUsableOnlyInTheModesWithBorders) {
    struct Case {
        int appMode;
        int pip;
        // Index 0 stands for IMG1. With three images the last one is closed while the border
        // fields stay open, which is why the images are listed apart from `fields`.
        bool images[4];
        bool fields;
    };
    const Case cases[] = {
        {0, 0, {false, false, false, false}, false},  // switcher without PIP
        {0, 1, {true, true, false, false}, true},
        {1, 0, {false, false, false, false}, false},  // the mosaics
        {2, 0, {false, false, false, false}, false},
        {3, 0, {false, false, false, false}, false},
        {4, 0, {true, true, true, true}, true},
        {5, 0, {true, true, true, false}, true},
    };
    for (const Case& c : cases) {
        Open(Mode(c.appMode, c.pip));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Img(i + 1)->isEnabled(), c.images[i]) << c.appMode << " IMG" << i + 1;
        }
        for (const char* name : {"red", "green", "blue", "width"}) {
            EXPECT_EQ(Edit(name)->isEnabled(), c.fields) << c.appMode << " " << name;
        }
        EXPECT_EQ(OpenBox()->isEnabled(), c.fields);
        EXPECT_EQ(Button("borderSet")->isEnabled(), c.fields);
        if (!c.fields) {
            // Without a border to edit the page leaves the fields empty, so no values of a slot
            // that does not apply are shown.
            EXPECT_TRUE(Edit("red")->text().isEmpty()) << "border fields not filled";
        }
        // The picture values stay usable in every mode.
        EXPECT_TRUE(Edit("brightness")->isEnabled());
    }
}

TEST_F(ColourPageTest, ImageButtonsReadTheBorderOfTheirSlot) {
    // The record starts on slot 0 while the border to find lies in slot 3, so the click on IMG4
    // really changes the slot.
    Open(
        Mode(4),
        [](SimState& s) {
            s.windowBorder[3] = {1, 9, 8, 7, 6};
        },
        [](ProcessorLink& l) { l.windowIndex = 0; });
    // Drops the reads made while the page opened; the click must then send exactly one frame.
    ClearFrames();
    Img(4)->click();
    // Frames() and not Commands(), because the border request is a read, which Commands() leaves
    // out.
    const std::vector<Frame> frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    // The last byte is the slot, 3 for IMG4.
    EXPECT_EQ(frames[0], Command({0xFE, 0x0D, 3}));
    EXPECT_EQ(Edit("red")->text(), QStringLiteral("9"));
    EXPECT_EQ(Edit("width")->text(), QStringLiteral("6"));
    EXPECT_TRUE(OpenBox()->isChecked());
}

// Counts the UI thread's turns while a read waits on the held clock, and lets the read go on
// once the page's dialog has appeared by itself.
class UiTurnsWhileHeld : public QObject {
public:
    // The ticker runs on the thread that creates the object and fires only while that thread
    // handles events. A blocked UI thread would leave `turns` at 0.
    explicit UiTurnsWhileHeld(FakeClock& clock) : clock(clock) {
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [this] { ++turns; });
        ticker.start();
        // A filter on the application sees events before their receivers do, so the progress
        // dialog is caught when it appears without the test having to find it beforehand.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~UiTurnsWhileHeld() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* progress = qobject_cast<CProgress*>(watched)) {
                shownText = progress->ShownTextForTest();
                // Taken before the clock is released, so only turns that passed while the read was
                // still held are counted.
                turnsBeforeShown = turns;
                clock.Release();
            }
        }
        // The event is only watched; returning true would keep it from the dialog.
        return false;
    }

    FakeClock& clock;
    QTimer ticker;
    int turns = 0;
    // Stays -1 if no dialog appears, so the tests' check for more than 0 fails in that case too.
    int turnsBeforeShown = -1;
    QString shownText;
};

// A processor that stops answering leaves the window responsive: the opening read and the
// border read of an IMG button wait on the worker (here held on the clock) while the UI thread
// goes on with its events and, after a moment, shows "Getting data"; the page then shows the
// record as it was.
TEST_F(ColourPageTest, ASilentProcessorLeavesTheWindowResponsive) {
    StartSimulator(Mode(4), [](SimState& s) { s.brightness = 61; });
    CreateLink();
    ConnectLink();
    // The simulator holds 61 and the record 12, so the field tells where its value came from: 12
    // means that the page fell back on the record.
    link->brightness = 12;
    // Silenced only now, because the connect before it needed answers. The other options are kept
    // by changing a copy.
    SimOptions silent = sim->Options();
    silent.silent = true;
    sim->SetOptions(silent);
    ClearFrames();
    clock.clock.Clear();
    {
        // Held before the page opens, so that the first wait of its read already stops. The
        // watcher releases it when the dialog shows.
        clock.clock.Hold();
        // Lives only in this block, so its event filter is gone before the second watcher installs
        // its own.
        UiTurnsWhileHeld ui(clock.clock);
        OpenPage();
        EXPECT_GT(ui.turnsBeforeShown, 0);
        EXPECT_EQ(ui.shownText, QStringLiteral("Getting data"));
    }
    EXPECT_EQ(Edit("brightness")->text(), QStringLiteral("12"));
    EXPECT_FALSE(Frames().empty());
    // Ten waits of 300 ms, 3 seconds in all, requested from the fake clock.
    EXPECT_EQ(clock.clock.Count(300), 10) << "the first read gives up after its ten polls";

    ClearFrames();
    clock.clock.Clear();
    {
        clock.clock.Hold();
        UiTurnsWhileHeld ui(clock.clock);
        Img(1)->click();
        EXPECT_GT(ui.turnsBeforeShown, 0);
        EXPECT_EQ(ui.shownText, QStringLiteral("Getting data"));
    }
    // One request for slot 0 and nothing more: the border read is not repeated when no answer
    // comes.
    EXPECT_EQ(Frames(), std::vector<Frame>{Command({0xFE, 0x0D, 0})});
    // The choice stays on the image pressed, although its border could not be read.
    EXPECT_TRUE(Img(1)->isChecked());
}

// Before any border was sent on the page, a refused "Open" returns the box to what it showed;
// afterwards to the state last sent.
TEST_F(ColourPageTest, RefusedOpenReturnsTheCheckBox) {
    // The two slots start in opposite states: slot 3 has its border off and slot 1 has it on.
    Open(Mode(4), [](SimState& s) {
        s.windowBorder[3] = {0, 1, 1, 1, 1};
        s.windowBorder[1] = {1, 1, 1, 1, 1};
    });
    TypeBorder("300", "0", "0", "1");
    // The click turns the box on, and red 300 makes the page refuse. Nothing has been sent yet, so
    // the box returns to the off state it showed before.
    OpenBox()->click();
    EXPECT_TRUE(OutOfRangeShown());
    EXPECT_FALSE(OpenBox()->isChecked());

    TypeBorder("0", "0", "0", "1");
    Button("borderSet")->click();  // sent with "Open" off
    // From here on a refusal returns the box to this value and no longer to what it showed.
    EXPECT_EQ(page->lastBorderEnabled, 0);
    Img(2)->click();  // a slot whose border is on
    ASSERT_TRUE(OpenBox()->isChecked());
    TypeBorder("0", "300", "0", "1");
    // The click turns the box off and green 300 is refused. Going back to what it showed would
    // check it again, but the last state sent was 0, so it stays off.
    OpenBox()->click();
    EXPECT_TRUE(OutOfRangeShown());
    EXPECT_FALSE(OpenBox()->isChecked());
    // Only the one good border Set was sent; neither refused click added a command.
    EXPECT_EQ(Commands().size(), 1u);
}

// The switcher has two layer borders; a status read may still report slot 2 or 3.
TEST_F(ColourPageTest, SwitcherSlotPastTheLayersLeavesTheBorderFieldsClosed) {
    // PIP makes borders usable in the switcher, so the fields can only be closed because of the
    // slot.
    Open(Mode(0, 1), {}, [](ProcessorLink& l) { l.windowIndex = 3; });
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(Img(i)->isChecked()) << i;
    }
    // The images that do have a layer stay open, as they are the way out of this state.
    EXPECT_TRUE(Img(1)->isEnabled());
    EXPECT_TRUE(Img(2)->isEnabled());
    EXPECT_FALSE(Edit("red")->isEnabled());
    EXPECT_FALSE(OpenBox()->isEnabled());
    EXPECT_FALSE(Button("borderSet")->isEnabled());

    // Choosing IMG2 moves the record to slot 1, which is a layer, and that opens and fills the
    // border fields.
    Img(2)->click();
    EXPECT_EQ(link->windowIndex, 1);
    EXPECT_TRUE(Edit("red")->isEnabled());
    EXPECT_EQ(Edit("red")->text(), QString::number(link->layerBorder[1].red));
}

// The places are the same in both languages, so the longer caption of each control must fit
// in it, whichever language it is in.
TEST_F(ColourPageTest, EveryCaptionFitsItsPlaceInBothLanguages) {
    for (int language : {0, 1}) {
        SimOptions options = Mode(4);
        options.language = language;
        Open(options);
        // The page has to be shown and its events handled first, so that the controls have their
        // final sizes when they are measured.
        page->show();
        QApplication::processEvents();
        for (QWidget* control : page->findChildren<QWidget*>()) {
            QString caption;
            if (auto* label = qobject_cast<QLabel*>(control)) {
                caption = label->text();
            } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                caption = button->text();
            } else {
                // Other widgets, such as the edits, carry no caption to measure.
                continue;
            }
            // Controls that the page hides are skipped, since their captions are not seen.
            if (control->isVisibleTo(page.get())) {
                // The size hint is the width that the control asks for with its caption, and
                // width() is the place it was given.
                EXPECT_LE(control->sizeHint().width(), control->width()) << caption.toStdString();
            }
        }
        for (auto* frame : page->findChildren<QGroupBox*>()) {
            // A group's size hint also depends on what it contains, so the title is measured with
            // the font itself.
            EXPECT_LE(frame->fontMetrics().horizontalAdvance(frame->title()), frame->width())
                << frame->title().toStdString();
        }
    }
}

// Tab goes through each group as it reads, the picture values first; the image choice is one
// stop.
TEST_F(ColourPageTest, TabGoesThroughTheGroupsInOrder) {
    Open(Mode(4));
    QStringList stops;
    // The focus chain is a ring, so the walk ends when it comes back to the page.
    for (QWidget* w = page->nextInFocusChain(); w != page.get(); w = w->nextInFocusChain()) {
        // Keeps what Tab would stop at: the policy must include the Tab bit, and the control must
        // be shown and enabled.
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisibleTo(page.get()) &&
            w->isEnabled()) {
            stops << w->objectName();
        }
    }
    // In this mode all four image radios are enabled, so the filter does not drop the other three
    // for that reason. Only the checked IMG4 may take focus by Tab, or they would be listed here
    // as well.
    EXPECT_EQ(stops.join(QLatin1Char(' ')),
              QStringLiteral("brightnessEdit brightnessSet brightnessReset contrastEdit "
                             "contrastSet contrastReset colourEdit colourSet colourReset "
                             "outputBrightnessEdit outputBrightnessSet outputBrightnessReset "
                             "img4Radio openBox redEdit greenEdit blueEdit widthEdit borderSet"));
}

// After the link is lost every action asks to open the communication and changes nothing: no
// frame, no progress, no record; a radio or the check box that was pressed goes back.
TEST_F(ColourPageTest, AfterTheLinkIsLostEveryActionAsksToOpenTheCommunication) {
    Open(Mode(4));
    // Typed while the link is still up, so the record holds values that are not defaults. An
    // action that wrote to it after the loss would then be noticed.
    Edit("brightness")->setText(QStringLiteral("70"));
    Edit("red")->setText(QStringLiteral("9"));
    LoseLink();
    // Both are copies taken after the loss; a reference would follow a wrong change and hide it.
    const int brightness = link->brightness;
    const BorderSetting border = link->windowBorder[3];
    // The actions are stored as functions and run one by one in the loop, so that the same checks
    // follow each of them.
    const struct {
        const char* what;
        std::function<void()> press;
    } cases[] = {
        {"brightness Set", [this] { Button("brightnessSet")->click(); }},
        {"contrast Reset", [this] { Button("contrastReset")->click(); }},
        {"IMG2", [this] { Img(2)->click(); }},
        {"border Set", [this] { Button("borderSet")->click(); }},
        {"Open", [this] { OpenBox()->click(); }},
    };
    for (const auto& c : cases) {
        c.press();
        EXPECT_EQ(MessageTexts(messages),
                  QStringList{QStringLiteral("Please open the communication")})
            << c.what;
        messages.clear();
        // No progress dialog may appear either: the refusal comes before any work is started.
        EXPECT_TRUE(watcher.shown.isEmpty()) << c.what;
        EXPECT_EQ(sent.Count(), sentBefore) << c.what;
        EXPECT_EQ(link->brightness, brightness) << c.what;
        EXPECT_EQ(link->contrast, 50) << c.what << ": not reset";
        // IMG2 would have moved this to slot 1; it must still be 3, with IMG4 checked again.
        EXPECT_EQ(link->windowIndex, 3) << c.what;
        EXPECT_EQ(link->windowBorder[3].red, border.red) << c.what;
        EXPECT_TRUE(Img(4)->isChecked()) << c.what;
        EXPECT_EQ(OpenBox()->isChecked(), border.enabled != 0) << c.what;
        EXPECT_EQ(Edit("contrast")->text(), QStringLiteral("50")) << c.what;
    }
}

TEST_F(ColourPageTest, RendersInBothLanguages) {
    for (int language : {0, 1}) {
        SimOptions options = Mode(4);
        options.language = language;
        // Gives the slot shown a green border, switched on and 3 wide, so that the picture has the
        // border group filled in.
        Open(options, [](SimState& s) { s.windowBorder[3] = {1, 0, 255, 0, 3}; });
        SaveScreenshot(QStringLiteral("colour_%1").arg(language ? "zh" : "en"));
    }
}

}  // namespace
