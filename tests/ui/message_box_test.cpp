/*
 * Builds a message box from each title and text pair, shows it, and checks that it is at least as
 * wide as the width computed for its title. The same pass checks the window title and the single
 * button, captioned in the record's language.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>

#include "message_box.h"

namespace {

// A short text such as "值越界" made the box so narrow that its title bar showed nothing of
// "系统信息" and "Sys…tion" of "System information".
TEST(MessageBoxTest, WideEnoughForItsTitle) {
    const struct {
        const char* title;
        const char* text;
        bool chinese;
        const char* button;
    } cases[] = {
        {"系统信息", "值越界", true, "确定"},
        {"系统消息", "连接失败", true, "确定"},
        {"System information", "Device working", false, "OK"},
        {"System information", "Connect device failed,please check the communication", false, "OK"},
    };
    for (const auto& c : cases) {
        MessageRecord record;
        record.title = QString::fromUtf8(c.title);
        record.text = QString::fromUtf8(c.text);
        record.chinese = c.chinese;
        QMessageBox box;
        BuildMessageBox(box, record);
        box.show();
        QApplication::processEvents();
        EXPECT_EQ(box.windowTitle(), record.title);
        EXPECT_GE(box.width(), MessageBoxTitleWidth(record.title, box.font())) << c.title;
        // Keeps the check above meaningful: the computed width must exceed the bare text, leaving
        // room for the rest of the title bar.
        EXPECT_GT(MessageBoxTitleWidth(record.title, box.font()),
                  QFontMetrics(box.font()).horizontalAdvance(record.title))
            << c.title;
        // Fatal on a mismatch, because the next line indexes the first button.
        ASSERT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.buttons()[0]->text(), QString::fromUtf8(c.button));
        box.hide();
    }
}

}  // namespace
