#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "communication/ip_address_edit.h"

namespace {

// A window with the address entry and one control after it, shown and active so that focus
// moves as it does on screen.
class AddressEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        address = new CIpAddressEdit(&window);
        after = new QLineEdit(&window);
        layout->addWidget(address);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        address->Field(0)->setFocus();
        QApplication::processEvents();
    }

    void Press(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }

    void Type(const QString& text) {
        for (QChar c : text) {
            const int key =
                c == QLatin1Char('.') ? Qt::Key_Period : Qt::Key_0 + (c.unicode() - '0');
            Press(key, QString(c));
        }
    }

    int FocusedField() {
        for (int i = 0; i < 4; ++i) {
            if (QApplication::focusWidget() == address->Field(i)) {
                return i;
            }
        }
        return QApplication::focusWidget() == after ? 4 : -1;
    }

    QWidget window;
    CIpAddressEdit* address = nullptr;
    QLineEdit* after = nullptr;
};

TEST_F(AddressEditTest, DotTabAndRightMoveToTheNextField) {
    ASSERT_EQ(FocusedField(), 0);
    Type(QStringLiteral("10."));
    EXPECT_EQ(FocusedField(), 1);
    Type(QStringLiteral("1"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedField(), 2);
    Type(QStringLiteral("2"));
    Press(Qt::Key_Right);
    EXPECT_EQ(FocusedField(), 3);
    Type(QStringLiteral("3"));
    EXPECT_EQ(address->Text(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(address->Address(), 0x0A010203u);
    // From the last field Tab leaves the entry.
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedField(), 4);
}

TEST_F(AddressEditTest, ThirdDigitMovesOnAndFieldsStopAt255) {
    Type(QStringLiteral("192168"));
    EXPECT_EQ(FocusedField(), 2);
    Type(QStringLiteral("300"));
    EXPECT_EQ(address->Field(2)->text(), QStringLiteral("255"));
    EXPECT_EQ(FocusedField(), 3);
    Type(QStringLiteral("7"));
    EXPECT_EQ(address->Text(), QStringLiteral("192.168.255.7"));
    EXPECT_EQ(address->Address(), 0xC0A8FF07u);
}

TEST_F(AddressEditTest, RightInsideAFieldAndLeftOrBackspaceAtItsStart) {
    address->SetText(QStringLiteral("11.22.33.44"));
    address->Field(1)->setFocus();
    address->Field(1)->setCursorPosition(1);
    Press(Qt::Key_Right);
    EXPECT_EQ(FocusedField(), 1);  // moves the cursor within the field first
    Press(Qt::Key_Right);
    EXPECT_EQ(FocusedField(), 2);
    EXPECT_EQ(address->Field(2)->cursorPosition(), 0);
    Press(Qt::Key_Left);
    EXPECT_EQ(FocusedField(), 1);
    address->Field(1)->setCursorPosition(0);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(FocusedField(), 0);
    EXPECT_EQ(address->Text(), QStringLiteral("11.22.33.44"));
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
        // Blank fields read as 0.
        {"", "0.0.0.0", 0u},
        {"1.2.3", "0.0.0.0", 0u},
        {"1.2.3.256", "0.0.0.0", 0u},
        {"a.b.c.d", "0.0.0.0", 0u},
        {"255.255.255.255", "255.255.255.255", 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        address->SetText(QString::fromLatin1(c.text));
        EXPECT_EQ(address->Text(), QString::fromLatin1(c.shown)) << c.text;
        EXPECT_EQ(address->Address(), c.address) << c.text;
    }
}

}  // namespace
