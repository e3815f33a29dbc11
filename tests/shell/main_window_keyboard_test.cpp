#include <QAccessible>

#include "main_window_fixture.h"

namespace {

void Key(QWidget* widget, QEvent::Type type, int key) {
    QKeyEvent event(type, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The pictures and the Connect button in the order Tab visits them, each as a push button
// named by its caption with a press action.
TEST_F(MainWindowTest, PicturesAreNamedTabStopsWithAPressAction) {
    const struct {
        int language;
        const char* names[5];
    } cases[] = {
        {0,
         {"Communication", "Control", "Color & Brightness & Border, etc.", "Advanced", "Connect"}},
        {1, {"通讯", "控制", "图像画质 & 边框", "高级", "连接"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Restart();
        StartSimulator();
        WriteSettings(0, c.language);
        Open();
        window->show();
        QApplication::setActiveWindow(window.get());
        const char* order[5] = {"communicationPicture", "controlPicture", "colourPicture",
                                "advancedPicture", "connectButton"};
        QWidget* stop = Child(order[0]);
        stop->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(QApplication::focusWidget(), Child(order[i])) << i;
            QAccessibleInterface* iface =
                QAccessible::queryAccessibleInterface(QApplication::focusWidget());
            EXPECT_EQ(iface->role(), QAccessible::Button) << i;
            EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.names[i])) << i;
            EXPECT_TRUE(iface->state().focusable) << i;
            EXPECT_TRUE(iface->state().focused) << i;
            ASSERT_NE(iface->actionInterface(), nullptr);
            EXPECT_TRUE(iface->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()))
                << i;
            Key(QApplication::focusWidget(), QEvent::KeyPress, Qt::Key_Tab);
        }
        // Round again.
        EXPECT_EQ(QApplication::focusWidget(), Child(order[0]));
    }
}

// Space (on release), Enter and the press action each open the page as a click does.
TEST_F(MainWindowTest, SpaceEnterAndThePressActionOpenThePictureSpage) {
    StartSimulator();
    WriteSettings(1, 0);
    Open();
    ASSERT_EQ(theLink->connected, 1);
    QWidget* colour = Child("colourPicture");
    QWidget* advanced = Child("advancedPicture");
    Key(colour, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(screen.pages.empty());
    Key(colour, QEvent::KeyRelease, Qt::Key_Space);
    Key(advanced, QEvent::KeyPress, Qt::Key_Return);
    Key(advanced, QEvent::KeyPress, Qt::Key_Enter);
    QAccessible::queryAccessibleInterface(colour)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(screen.pages,
              (std::vector<std::string>{"COthers", "CAdvanced", "CAdvanced", "COthers"}));
}

TEST_F(MainWindowTest, EnterOnTheConnectButtonConnects) {
    StartSimulator();
    WriteSettings(0, 0);
    Open();
    Key(ConnectButton(), QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(theLink->connected, 1);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ConnectButton())->text(QAccessible::Name),
              QStringLiteral("Disconnect"));
}

}  // namespace
