/*
 * Drives a four-field IP address entry with key, input method and clipboard input, and checks
 * where the focus goes, what the fields show and which address comes out. Events go to whichever
 * widget has the focus at that moment, so a typed string spreads over the fields only because the
 * entry itself moves the focus. The line edits on both sides give Tab a place to come from and a
 * place to go. Blank fields stay blank on screen but read as 0, which is why fields and address
 * text are compared separately.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "communication/ip_address_edit.h"

namespace {

// A window with one control before the address entry and one after it, shown and active so
// that focus moves as it does on screen. Everything is typed as key events.
class AddressEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The widgets are created in tab order: before, address, after. The window owns them as
        // their parent, so the fixture deletes none of them.
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        address = new CIpAddressEdit(&window);
        after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(address);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        // Activation arrives through the event loop, and QApplication::focusWidget() stays null
        // until the window is active.
        QApplication::processEvents();
        address->Field(0)->setFocus();
        QApplication::processEvents();
    }

    static void Send(QEvent* event) {
        // Looked up anew for each event, because the previous one may have moved the focus. A
        // failed assertion here leaves only Send; the calling test runs on.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QApplication::sendEvent(target, event);
        QApplication::processEvents();
    }

    void Press(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        Send(&press);
        // The release may reach another field than the press did, as on screen when a third digit
        // moves the focus.
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        Send(&release);
    }

    void Type(const QString& text) {
        for (QChar c : text) {
            // Takes digits and '.' only: '7' becomes Qt::Key_0 + 7, which is Qt::Key_7.
            const int key =
                c == QLatin1Char('.') ? Qt::Key_Period : Qt::Key_0 + (c.unicode() - '0');
            Press(key, QString(c));
        }
    }

    void Backspace(int times) {
        for (int i = 0; i < times; ++i) {
            Press(Qt::Key_Backspace);
        }
    }

    // What an input method commits, such as a full-width '。' for the '.' key.
    void Commit(const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        Send(&event);
    }

    // Gives 0 to 3 for a field of the entry, -2 for the control before it, 4 for the one after it
    // and -1 for anything else.
    int FocusedField() {
        for (int i = 0; i < 4; ++i) {
            if (QApplication::focusWidget() == address->Field(i)) {
                return i;
            }
        }
        if (QApplication::focusWidget() == before) {
            return -2;
        }
        return QApplication::focusWidget() == after ? 4 : -1;
    }

    // Shows blank fields as they are, so 192.168 with two blanks gives "192|168||".
    QString Fields() {
        QStringList texts;
        for (int i = 0; i < 4; ++i) {
            texts << address->Field(i)->text();
        }
        return texts.join(QLatin1Char('|'));
    }

    QWidget window;
    QLineEdit* before = nullptr;
    CIpAddressEdit* address = nullptr;
    QLineEdit* after = nullptr;
};

TEST_F(AddressEditTest, WhatIsTypedIsWhatIsStored) {
    struct Case {
        const char* filled;  // already in the entry; Tab into it selects the first field
        const char* typed;
        const char* fields;
        const char* text;
    };
    // Typing "300.7" shows the clamp: the third digit turns 300 into 255 and moves on, the '.' is
    // absorbed, and 7 lands in the second field. Leading zeros stay in the field but not in the
    // text, so 010 reads as 10.
    const Case cases[] = {
        // The '.' after three digits is the separator the third digit has already passed.
        {"", "192.168.0.100", "192|168|0|100", "192.168.0.100"},
        {"10.0.0.1", "192.168.0.100", "192|168|0|100", "192.168.0.100"},
        {"", "10.1.2.3", "10|1|2|3", "10.1.2.3"},
        {"", "192168010", "192|168|010|", "192.168.10.0"},
        {"", "1234", "123|4||", "123.4.0.0"},
        // A second '.' finds an empty field and does nothing; the last field eats dots.
        {"", "1..2.3.4.", "1|2|3|4", "1.2.3.4"},
        {"", "300.7", "255|7||", "255.7.0.0"},
        {"", "10.300", "10|255||", "10.255.0.0"},
    };
    for (const Case& c : cases) {
        address->SetText(QString::fromLatin1(c.filled));
        // Starting outside and tabbing in selects the old number, so the first digit replaces it
        // instead of joining it.
        before->setFocus();
        Press(Qt::Key_Tab);
        ASSERT_EQ(FocusedField(), 0) << c.typed;
        Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(Fields(), QString::fromLatin1(c.fields)) << c.filled << " + " << c.typed;
        EXPECT_EQ(address->Text(), QString::fromLatin1(c.text)) << c.filled << " + " << c.typed;
    }
}

TEST_F(AddressEditTest, TabAndShiftTabPassTheEntryAsOneStop) {
    Type(QStringLiteral("10.1"));
    ASSERT_EQ(FocusedField(), 1);
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedField(), 4);
    // From the third field, Shift+Tab must leave the entry rather than step back to the second.
    address->Field(2)->setFocus();
    Press(Qt::Key_Backtab, {}, Qt::ShiftModifier);
    EXPECT_EQ(FocusedField(), -2);
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedField(), 0);
    Press(Qt::Key_Backtab, {}, Qt::ShiftModifier);
    EXPECT_EQ(FocusedField(), -2);
    EXPECT_EQ(address->Text(), QStringLiteral("10.1.0.0"));
}

TEST_F(AddressEditTest, ArrowsCrossFieldsAtTheirEnds) {
    address->SetText(QStringLiteral("11.22.33.44"));
    address->Field(1)->setFocus();
    // Between the two digits of 22, so one Right reaches the end of the field and the next one
    // crosses.
    address->Field(1)->setCursorPosition(1);
    Press(Qt::Key_Right);
    EXPECT_EQ(FocusedField(), 1);  // moves the cursor within the field first
    Press(Qt::Key_Right);
    EXPECT_EQ(FocusedField(), 2);
    EXPECT_EQ(address->Field(2)->cursorPosition(), 0);
    Press(Qt::Key_Left);
    EXPECT_EQ(FocusedField(), 1);
    // Coming from the right, the cursor lands behind the last digit, here at position 2.
    EXPECT_EQ(address->Field(1)->cursorPosition(), 2);
    // A digit after a full field goes on into the next one.
    address->SetText(QStringLiteral("192.168.1.1"));
    address->Field(0)->setFocus();
    address->Field(0)->setCursorPosition(3);
    Type(QStringLiteral("7"));
    // The 7 replaces the whole 168 of the field it enters.
    EXPECT_EQ(Fields(), QStringLiteral("192|7|1|1"));
    EXPECT_EQ(address->Text(), QStringLiteral("192.7.1.1"));
}

TEST_F(AddressEditTest, BackspaceErasesAcrossFieldsAsInALineOfText) {
    Type(QStringLiteral("192.168.0.100"));
    // Three presses erase 100; the fourth finds the last field empty, steps back and erases the 0
    // before it.
    Backspace(4);
    EXPECT_EQ(Fields(), QStringLiteral("192|168||"));
    EXPECT_EQ(FocusedField(), 2);
    Type(QStringLiteral("5.7"));
    EXPECT_EQ(address->Text(), QStringLiteral("192.168.5.7"));
    // Straight after a third digit moved on, Backspace takes that digit back.
    address->SetText(QString());
    address->Field(0)->setFocus();
    Type(QStringLiteral("193"));
    ASSERT_EQ(FocusedField(), 1);
    Backspace(1);
    // After the Backspace the first field holds 19. The 2 completes 192 and moves on, so the '.'
    // that follows must not skip a field.
    Type(QStringLiteral("2.1.2.3"));
    EXPECT_EQ(address->Text(), QStringLiteral("192.1.2.3"));
    // Held down, it clears the whole entry.
    Backspace(20);
    // Six digits were left, so the remaining presses hit an empty first field and must change
    // nothing.
    EXPECT_EQ(Fields(), QStringLiteral("|||"));
    EXPECT_EQ(FocusedField(), 0);
}

TEST_F(AddressEditTest, PastedDottedAddressFillsTheFields) {
    struct Case {
        int field;  // where the paste goes
        const char* clipboard;
        const char* fields;
    };
    // A partial address fills from the field it is pasted into: "10.20" in the third field gives
    // 1|2|10|20. "5.6" in the last field would need a fifth one, so it is refused whole.
    const Case cases[] = {
        {0, "192.168.0.100", "192|168|0|100"},
        {2, " 127.000.000.001\n", "127|0|0|1"},  // a whole address, wherever it goes
        {2, "10.20", "1|2|10|20"},
        {1, "7.", "1|7|3|4"},
        {0, "300.1.1.1", "255|1|1|1"},
        // Not an address: nothing changes.
        {0, "10.20.30.40.50", "1|2|3|4"},
        {0, "host.local", "1|2|3|4"},
        {3, "5.6", "1|2|3|4"},
    };
    for (const Case& c : cases) {
        // Filled again for each case, so a refused paste shows as 1|2|3|4.
        address->SetText(QStringLiteral("1.2.3.4"));
        address->Field(c.field)->setFocus();
        address->Field(c.field)->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        Press(Qt::Key_V, {}, Qt::ControlModifier);
        EXPECT_EQ(Fields(), QString::fromLatin1(c.fields)) << c.clipboard;
    }
    // The context menu's Paste takes the same way.
    address->SetText(QString());
    QApplication::clipboard()->setText(QStringLiteral("10.0.0.254"));
    // Called directly, without a key event, so catching Ctrl+V alone would not be enough.
    address->Field(0)->paste();
    QApplication::processEvents();
    EXPECT_EQ(address->Text(), QStringLiteral("10.0.0.254"));
}

TEST_F(AddressEditTest, InputMethodSeparatorsAndDigits) {
    // Chinese punctuation mode: the '.' key commits '。'.
    Type(QStringLiteral("192"));
    // The third digit of 192 has already moved on, so this separator is absorbed; the one after 16
    // does move the focus.
    Commit(QStringLiteral("。"));
    EXPECT_EQ(FocusedField(), 1);
    Type(QStringLiteral("16"));
    Commit(QStringLiteral("。"));
    EXPECT_EQ(FocusedField(), 2);
    Commit(QStringLiteral("０"));  // full-width digit
    Commit(QStringLiteral("．"));
    Type(QStringLiteral("9"));
    EXPECT_EQ(address->Text(), QStringLiteral("192.16.0.9"));
}

TEST_F(AddressEditTest, TextOfTheRecordFillsTheFields) {
    struct Case {
        const char* text;
        const char* shown;
        uint32_t address;
    };
    const Case cases[] = {
        {"192.168.0.10", "192.168.0.10", 0xC0A8000Au},
        {" 10.0.0.1 ", "10.0.0.1", 0x0A000001u},
        {"127.000.000.001", "127.0.0.1", 0x7F000001u},
        // Blank fields read as 0.
        {"", "0.0.0.0", 0u},
        {"1.2.3", "0.0.0.0", 0u},
        {"1..2.3", "0.0.0.0", 0u},
        {"1.2.3.256", "0.0.0.0", 0u},
        {"1.2.3.0001", "0.0.0.0", 0u},
        {"a.b.c.d", "0.0.0.0", 0u},
        {"+1.2.3.4", "0.0.0.0", 0u},
        {"255.255.255.255", "255.255.255.255", 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        address->SetText(QString::fromLatin1(c.text));
        EXPECT_EQ(address->Text(), QString::fromLatin1(c.shown)) << c.text;
        EXPECT_EQ(address->Address(), c.address) << c.text;
    }
}

}  // namespace
