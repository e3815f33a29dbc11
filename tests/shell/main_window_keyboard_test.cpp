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
    // The action returns at once; the page opens from the event loop, as a click's would.
    QAccessible::queryAccessibleInterface(colour)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(screen.pages.size(), 3u);
    QCoreApplication::processEvents();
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

// The window shows at once which control has the focus, and a picture the focus has left
// looks as it did before it came: the focus ring is drawn inside the picture, dark and light
// dots both, and nowhere else.
TEST_F(MainWindowTest, TheFocusedPictureShowsARingAtOnceAndOnlyWhileFocused) {
    StartSimulator();
    WriteSettings(0, 0);
    Open();
    window->show();
    QApplication::setActiveWindow(window.get());
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, Child("communicationPicture"));
    const auto render = [](QWidget* widget) {
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (const char* name : {"communicationPicture", "controlPicture", "colourPicture", "advancedPicture"}) {
        SCOPED_TRACE(name);
        QWidget* picture = Child(name);
        picture->setFocus(Qt::TabFocusReason);
        const QImage focused = render(picture);
        ConnectButton()->setFocus(Qt::TabFocusReason);
        const QImage unfocused = render(picture);
        int dark = 0;
        int light = 0;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                    dark += focused.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
                    light += focused.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
                }
            }
        }
        EXPECT_GT(dark, focused.width() / 2);
        EXPECT_GT(dark + light, focused.width());
        picture->setFocus(Qt::TabFocusReason);
        ConnectButton()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(render(picture), unfocused);
    }
}

}  // namespace
