#include "main_window_fixture.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>

#include "commands.h"
#include "communication/ip_address_edit.h"
#include "fonts.h"
#include "profile.h"
#include "switcher/switcher_page.h"

namespace {

bool HasRead(const std::vector<std::array<uint8_t, 13>>& frames, uint8_t subCode) {
    for (const auto& frame : frames) {
        if (frame[2] == kCmdReadState && frame[3] == subCode) {
            return true;
        }
    }
    return false;
}

// The captions follow the processor's language after the connect; the progress dialog shows
// the settings' language, and appears before the main window.
TEST_F(MainWindowTest, AutoConnectSucceedsWithCaptionsInTheProcessorsLanguage) {
    const struct {
        int processorLanguage;
        const char* title;
        const char* button;
        const char* labels[4];
        const char* labelFamily;
    } cases[] = {
        {0,
         "VUZ460 Control Software(V1.08)",
         "Disconnect",
         {"[Communication]", "[Control]", "[Color & Brightness & Border, etc.]", "[Advanced]"},
         "Verdana"},
        {1,
         "VUZ460控制软件(V1.08)",
         "断开连接",
         {"[通讯]", "[控制]", "[图像画质 & 边框]", "[高级]"},
         "微软雅黑"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.processorLanguage);
        StartSimulator(c.processorLanguage);
        WriteSettings(1, 0);
        Open();
        EXPECT_EQ(theLink->connected, 1);
        EXPECT_TRUE(messages.empty());
        ASSERT_EQ(screen.progresses.size(), 1u);
        EXPECT_EQ(screen.progresses[0].text, QStringLiteral("Connecting device................."));
        EXPECT_FALSE(screen.progresses[0].ownerVisible);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(ConnectButton()->text(), QString::fromUtf8(c.button));
        const char* names[4] = {"communicationLabel", "controlLabel", "colourLabel",
                                "advancedLabel"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(LabelText(names[i]), QString::fromUtf8(c.labels[i]));
            EXPECT_EQ(Child<QLabel>(names[i])->font().family(), QString::fromUtf8(c.labelFamily));
        }
        Restart();
    }
}

TEST_F(MainWindowTest, AutoConnectFailureShowsMessageThenConnect) {
    const struct {
        bool processorSilent;  // else nothing listens at the port
        int lauFlag;
        const char* progress;
        const char* title;
        const char* text;
    } cases[] = {
        {true, 0, "Connecting device.................", "System information",
         "Connect device failed,please check the communication"},
        {false, 1, "连接设备中................", "系统消息", "连接设备失败,请检测通讯"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lauFlag);
        StartSimulator();
        if (c.processorSilent) {
            SimOptions options = sim->Options();
            options.silent = true;
            sim->SetOptions(options);
        } else {
            sim->Stop();
        }
        WriteSettings(1, c.lauFlag);
        Open();
        EXPECT_EQ(theLink->connected, 0);
        ASSERT_EQ(screen.progresses.size(), 1u);
        EXPECT_EQ(screen.progresses[0].text, QString::fromUtf8(c.progress));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(messages[0].chinese, c.lauFlag != 0);
        EXPECT_EQ(clock.clock.Count(1000), 1);
        EXPECT_EQ(ConnectButton()->text(),
                  c.lauFlag != 0 ? QStringLiteral("连接") : QStringLiteral("Connect"));
        Restart();
    }
}

// A serial port that cannot be opened gets the Communication page's reason below the failure,
// so that the dialout group is named without opening that page first.
TEST_F(MainWindowTest, AutoConnectFailureOnASerialPortSaysWhy) {
    for (const int lauFlag : {0, 1}) {
        SCOPED_TRACE(lauFlag);
        std::ofstream(settingsPath) << "[CONNECT]\nSerialTcp=1\nComName=/nonexistent/vuz460-port"
                                       "\nConnectFlag=1\nDeviceID=1\nLauFlag="
                                    << lauFlag << "\n";
        Open();
        ASSERT_EQ(messages.size(), 1u);
        const QString reason =
            lauFlag ? QStringLiteral("没有这个串口。") : QStringLiteral("No such port.");
        const QString failed =
            lauFlag ? QStringLiteral("连接设备失败,请检测通讯")
                    : QStringLiteral("Connect device failed,please check the communication");
        EXPECT_EQ(messages[0].text, failed + QLatin1Char('\n') + reason);
        Restart();
    }
}

// The window is placed before the automatic connect, so the progress dialog that comes before
// it appears where the window will: in the middle of the screen, not in its corner.
TEST_F(MainWindowTest, AutoConnectProgressAppearsWhereTheWindowWill) {
    StartSimulator();
    WriteSettings(1, 0);
    Open();
    ASSERT_FALSE(window->isVisible());
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((window->geometry().center() - middle).manhattanLength(), 2);
    ASSERT_EQ(screen.progresses.size(), 1u);
    EXPECT_TRUE(window->geometry().contains(screen.progresses[0].centre));
}

TEST_F(MainWindowTest, NoConnectWithoutConnectFlag) {
    StartSimulator();
    WriteSettings(0, 0);
    Open();
    EXPECT_EQ(theLink->connected, 0);
    EXPECT_TRUE(screen.progresses.empty());
    EXPECT_TRUE(sim->ReceivedFrames().empty());
    EXPECT_EQ(ConnectButton()->text(), QStringLiteral("Connect"));
}

TEST_F(MainWindowTest, PagesNeedingTheLinkAreRefusedWhileDisconnected) {
    StartSimulator();
    for (int lauFlag : {0, 1}) {
        WriteSettings(0, lauFlag);
        Open();
        for (const char* picture : {"controlPicture", "colourPicture", "advancedPicture"}) {
            SCOPED_TRACE(picture);
            messages.clear();
            Click(Child(picture));
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, lauFlag != 0
                                            ? QStringLiteral("请先打开通讯")
                                            : QStringLiteral("Please open the communication"));
            EXPECT_EQ(messages[0].title, lauFlag != 0 ? QStringLiteral("系统信息")
                                                      : QStringLiteral("System information"));
        }
        EXPECT_TRUE(screen.pages.empty());
        EXPECT_TRUE(screen.progresses.empty());
        EXPECT_TRUE(sim->ReceivedFrames().empty());
        window.reset();
        delete theLink;
        theLink = nullptr;
    }
}

TEST_F(MainWindowTest, DisconnectIsImmediateAndConnectRunsBehindProgress) {
    StartSimulator();
    WriteSettings(1, 0);
    Open();
    ASSERT_EQ(theLink->connected, 1);
    screen.progresses.clear();
    sim->ClearReceived();

    ConnectButton()->click();
    EXPECT_EQ(theLink->connected, 0);
    EXPECT_EQ(theLink->transport, nullptr);
    EXPECT_TRUE(screen.progresses.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(sim->ReceivedFrames().empty());
    EXPECT_EQ(ConnectButton()->text(), QStringLiteral("Connect"));

    ConnectButton()->click();
    EXPECT_EQ(theLink->connected, 1);
    ASSERT_EQ(screen.progresses.size(), 1u);
    EXPECT_EQ(screen.progresses[0].text, QStringLiteral("Connecting device................."));
    EXPECT_TRUE(HasRead(sim->ReceivedFrames(), 0x00));
    EXPECT_EQ(ConnectButton()->text(), QStringLiteral("Disconnect"));
}

// A later connect brings the processor's language to the captions; the label font stays the
// one chosen at start-up.
TEST_F(MainWindowTest, ConnectButtonFollowsProcessorLanguageButKeepsLabelFont) {
    StartSimulator(1);
    WriteSettings(0, 0);
    Open();
    ConnectButton()->click();
    ASSERT_EQ(theLink->connected, 1);
    EXPECT_EQ(ConnectButton()->text(), QStringLiteral("断开连接"));
    EXPECT_EQ(LabelText("controlLabel"), QStringLiteral("[控制]"));
    EXPECT_EQ(Child<QLabel>("controlLabel")->font().family(), QStringLiteral("Verdana"));
}

// "[Color & Brightness & Border, etc.]" is wider than the Colour picture's label and "Disconnect"
// than the button's face: both grow about their centres, the window with them, and every caption of
// either language fits at its own font size.
TEST_F(MainWindowTest, TextsFitTheirControlsInBothLanguages) {
    for (int language : {0, 1}) {
        StartSimulator(language);
        WriteSettings(1, language);
        Open();
        const QRect inside = window->rect();
        const struct {
            const char* label;
            const char* picture;
        } pairs[] = {{"communicationLabel", "communicationPicture"},
                     {"controlLabel", "controlPicture"},
                     {"colourLabel", "colourPicture"},
                     {"advancedLabel", "advancedPicture"}};
        for (const auto& pair : pairs) {
            auto* label = Child<QLabel>(pair.label);
            const QRect place = label->geometry();
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), place.width())
                << pair.label << " " << language;
            EXPECT_TRUE(inside.contains(place)) << pair.label << " " << language;
            // Still under its picture.
            EXPECT_LE(std::abs(place.center().x() - Child(pair.picture)->geometry().center().x()),
                      3)
                << pair.label << " " << language;
        }
        CRoundButton* button = ConnectButton();
        for (int connected : {1, 0}) {
            theLink->connected = connected;
            window->SetCaptions();
            const QString caption = button->text();
            const QRect area = button->CaptionArea(button->size());
            EXPECT_LE(button->fontMetrics().horizontalAdvance(caption), area.width());
            EXPECT_EQ(QFontInfo(button->LayOutCaption(caption, button->size()).font).pixelSize(),
                      QFontInfo(button->ButtonFont()).pixelSize())
                << caption.toStdString();
        }
        // Still between the pictures.
        const int between = (Child("communicationPicture")->geometry().right() +
                             Child("controlPicture")->geometry().left()) /
                            2;
        EXPECT_LE(std::abs(button->geometry().center().x() - between), 3);
        Restart();
    }
}

// The Switcher page's version read (a second's wait) runs behind the read-back's dialog, so
// that nothing stands still between the dialog and the page; the page does not read it again.
TEST_F(MainWindowTest, SwitcherVersionIsReadBehindTheProgressDialog) {
    StartSimulator();
    WriteSettings(1, 0);
    Open();
    ASSERT_EQ(theLink->connected, 1);
    sim->ClearReceived();
    CProgress* progress = window->findChild<CProgress*>();
    ASSERT_NE(progress, nullptr);
    struct ReadWhenHidden : QObject {
        Simulator* simulator = nullptr;
        int versionReads = -1;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Hide) {
                versionReads = 0;
                for (const auto& frame : simulator->ReceivedFrames()) {
                    versionReads += frame[2] == kCmdReadState && frame[3] == 0x01 ? 1 : 0;
                }
            }
            return false;
        }
    } watch;
    watch.simulator = sim.get();
    progress->installEventFilter(&watch);
    int versionAtPage = -1;
    screen.onPage = [&](QWidget* page) {
        versionAtPage = static_cast<CSizeSet*>(page)->firmwareVersion;
    };
    Click(Child("controlPicture"));
    EXPECT_EQ(screen.pages, std::vector<std::string>{"CSizeSet"});
    EXPECT_EQ(watch.versionReads, 1);
    EXPECT_EQ(versionAtPage, SimOptions().version);
    int versionReads = 0;
    for (const auto& frame : sim->ReceivedFrames()) {
        versionReads += frame[2] == kCmdReadState && frame[3] == 0x01 ? 1 : 0;
    }
    EXPECT_EQ(versionReads, 1);
    progress->removeEventFilter(&watch);
}

// The link went while the Control page was open, or the read-back found it gone: the main
// window says so and offers Connect.
TEST_F(MainWindowTest, LostLinkShowsConnectAgain) {
    for (bool duringPage : {true, false}) {
        SCOPED_TRACE(duringPage);
        StartSimulator();
        WriteSettings(1, 0);
        Open();
        ASSERT_EQ(theLink->connected, 1);
        SimOptions dropping = sim->Options();
        dropping.dropAfterFrames = 0;
        if (duringPage) {
            screen.onPage = [&](QWidget* page) {
                sim->SetOptions(dropping);
                page->findChild<CRoundButton*>(QStringLiteral("input0"))->click();
            };
        } else {
            sim->SetOptions(dropping);
        }
        Click(Child("controlPicture"));
        EXPECT_EQ(theLink->connected, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("Please open the communication"));
        EXPECT_EQ(ConnectButton()->text(), QStringLiteral("Connect"));
        screen.onPage = nullptr;
        Restart();
    }
}

TEST_F(MainWindowTest, ControlReadsBackThenOpensThePageOfTheAppMode) {
    const struct {
        int appMode;
        std::vector<std::string> pages;
    } cases[] = {
        {0, {"CSizeSet"}}, {1, {"Mosaic"}},   {2, {"Mosaic"}},
        {3, {"Mosaic"}},   {4, {"COverlap"}}, {5, {"COverlap"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appMode);
        StartSimulator(0, c.appMode);
        WriteSettings(1, 0);
        Open();
        ASSERT_EQ(theLink->connected, 1);
        screen.progresses.clear();
        sim->ClearReceived();
        Click(Child("controlPicture"));
        ASSERT_EQ(screen.progresses.size(), 1u);
        EXPECT_EQ(screen.progresses[0].text, QStringLiteral("Getting data"));
        EXPECT_TRUE(HasRead(sim->ReceivedFrames(), 0x00));
        EXPECT_TRUE(HasRead(sim->ReceivedFrames(), 0x08));
        EXPECT_EQ(theLink->appMode, c.appMode);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(screen.pages, c.pages);
        Restart();
    }
}

TEST_F(MainWindowTest, ControlReadBackFailureShowsMessageAndStaysConnected) {
    StartSimulator();
    WriteSettings(1, 0);
    Open();
    ASSERT_EQ(theLink->connected, 1);
    SimOptions options = sim->Options();
    options.silent = true;
    sim->SetOptions(options);
    Click(Child("controlPicture"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Can't get device data"));
    EXPECT_EQ(messages[0].title, QStringLiteral("System information"));
    EXPECT_TRUE(screen.pages.empty());
    EXPECT_EQ(theLink->connected, 1);
}

TEST_F(MainWindowTest, PicturesOpenTheirPagesWhenConnected) {
    StartSimulator();
    WriteSettings(1, 0);
    Open();
    ASSERT_EQ(theLink->connected, 1);
    Click(Child("colourPicture"));
    Click(Child("advancedPicture"));
    EXPECT_EQ(screen.pages, (std::vector<std::string>{"COthers", "CAdvanced"}));
    EXPECT_TRUE(messages.empty());
}

// The Communication page opens also while disconnected; its settings are saved when it closes.
TEST_F(MainWindowTest, CommunicationPageSavesSettingsWhenClosed) {
    StartSimulator();
    WriteSettings(0, 0);
    Open();
    screen.onPage = [](QWidget*) { theLink->deviceId = 7; };
    Click(Child("communicationPicture"));
    EXPECT_EQ(screen.pages, (std::vector<std::string>{"CInformation"}));
    std::ifstream file(settingsPath);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("DeviceID=7"), std::string::npos) << text;
}

// What the operator changes on the Communication page reaches the settings file when the page
// closes, through the main window, which then follows a connect made on the page.
TEST_F(MainWindowTest, CommunicationPageChangesAreSavedByTheMainWindow) {
    StartSimulator();
    WriteSettings(0, 0);
    Open();
    screen.onPage = [](QWidget* page) {
        page->findChild<QRadioButton*>(QStringLiteral("deviceIdRadio5"))->click();
        page->findChild<QCheckBox*>(QStringLiteral("autoConnectBox"))->click();
        // Typed but not connected with: stays out of the file.
        auto* address = page->findChild<CIpAddressEdit*>(QStringLiteral("addressEdit"));
        address->Field(0)->setText(QStringLiteral("10"));
    };
    Click(Child("communicationPicture"));
    ASSERT_EQ(screen.pages, (std::vector<std::string>{"CInformation"}));
    const auto setting = [this](const char* key) {
        return ReadProfileString(settingsPath, "CONNECT", key, "<missing>");
    };
    EXPECT_EQ(setting("DeviceID"), "5");
    EXPECT_EQ(setting("ConnectFlag"), "1");
    EXPECT_EQ(setting("IP"), "127.0.0.1");
    EXPECT_EQ(ConnectButton()->text(), QStringLiteral("Connect"));

    screen.onPage = [](QWidget* page) {
        // The simulator answers device 1 only.
        page->findChild<QRadioButton*>(QStringLiteral("deviceIdRadio1"))->click();
        page->findChild<CRoundButton*>(QStringLiteral("connectButton"))->click();
    };
    Click(Child("communicationPicture"));
    EXPECT_EQ(theLink->connected, 1);
    EXPECT_EQ(ConnectButton()->text(), QStringLiteral("Disconnect"));
    EXPECT_TRUE(messages.empty());
}

// Escape hides the connect's progress dialog early; the captions catch up once the connect
// has succeeded after all.
TEST_F(MainWindowTest, CaptionsFollowAConnectThatEscapeLeftRunning) {
    StartSimulator();
    WriteSettings(1, 0);
    screen.escapeProgress = true;
    clock.clock.Hold();  // the connect still runs when Escape comes, and after
    Open();
    ASSERT_EQ(screen.progresses.size(), 1u);
    EXPECT_EQ(ConnectButton()->text(), QStringLiteral("Connect"));
    clock.clock.Release();
    EXPECT_TRUE(
        ProcessUntil([&] { return ConnectButton()->text() == QStringLiteral("Disconnect"); }));
    EXPECT_EQ(theLink->connected, 1);
    EXPECT_TRUE(messages.empty());
}

// A read-back the operator stopped waiting for opens no page and reports nothing.
TEST_F(MainWindowTest, ControlAfterEscapeOpensNothing) {
    StartSimulator();
    WriteSettings(1, 0);
    Open();
    ASSERT_EQ(theLink->connected, 1);
    screen.escapeProgress = true;
    clock.clock.Hold();  // the read-back still runs when Escape comes, and after
    Click(Child("controlPicture"));
    EXPECT_TRUE(screen.pages.empty());
    EXPECT_TRUE(messages.empty());
    // A click while the read-back still runs brings its dialog back and is not carried out,
    // neither now nor when the read-back ends, which it does once the dialog is back.
    screen.escapeProgress = false;
    struct ReleaseOnShow : QObject {
        FakeClock* clock = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show) {
                clock->Release();
            }
            return false;
        }
    } release;
    release.clock = &clock.clock;
    CProgress* progress = window->findChild<CProgress*>();
    ASSERT_NE(progress, nullptr);
    progress->installEventFilter(&release);
    const size_t shown = screen.progresses.size();
    Click(Child("colourPicture"));
    ProcessUntil([&] { return screen.progresses.size() == shown + 1; });
    QApplication::processEvents();
    progress->removeEventFilter(&release);
    ASSERT_EQ(screen.progresses.size(), shown + 1);
    EXPECT_EQ(screen.progresses.back().text, QStringLiteral("Getting data"));
    EXPECT_TRUE(screen.pages.empty());
    // Once it has ended, the same click opens the page.
    Click(Child("colourPicture"));
    EXPECT_EQ(screen.pages, (std::vector<std::string>{"COthers"}));
}

}  // namespace
