/*
 * Runs the connection settings page against a simulated processor, a settings file and a list of
 * serial ports that each test fills in. A test writes the [CONNECT] section, creates the link from
 * it and opens the page on that link, in this order, since the page shows what the link holds. It
 * then works the controls and compares the controls, the link and the file, which do not change at
 * the same moment. Message boxes are collected in messages, and waits are asked of a test clock,
 * so failures and delays can be checked without an operator.
 */
#include <gtest/gtest.h>
#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>
#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <fstream>
#include <memory>

#include "communication/communication_page.h"
#include "communication/ip_address_edit.h"
#include "dialog_units.h"
#include "profile.h"
#include "round_button.h"
#include "serial_port_list.h"
#include "setup_page_fixture.h"
#include "transport.h"

namespace {

// Replaces the machine's serial ports with machinePorts for the length of a test. The list starts
// empty, so a test that does not fill it runs as on a machine without ports.
class CommunicationPageTest : public SetupPageTest<CInformation> {
protected:
    void SetUp() override {
        SetupPageTest::SetUp();
        StartSimulator();
        // The callback reads machinePorts on every call, so a test can change the list while the
        // page is open.
        SetSerialPortSource([this] { return machinePorts; });
    }

    void TearDown() override {
        SetupPageTest::TearDown();
        // The callback holds a pointer to this fixture and must not stay installed once the
        // fixture is gone.
        SetSerialPortSource(nullptr);
    }

    // The program's start: the settings file, then the link created from it.
    void StartWith(const std::string& settings) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the link is created from it. Opening it also empties the file, so nothing is carried
        // over from an earlier round.
        std::ofstream(settingsPath) << "[CONNECT]\n" << settings;
        CreateLink();
    }

    QRadioButton* DeviceIdRadio(int k) {
        return Child<QRadioButton>(QStringLiteral("deviceIdRadio%1").arg(k));
    }

    // Gives the number of the checked radio, or 0 when none is checked, which is the normal state
    // for an ID above 6. Two checked radios fail the test here.
    int CheckedDeviceIdRadio() {
        int checked = 0;
        for (int k = 1; k <= 6; ++k) {
            if (DeviceIdRadio(k)->isChecked()) {
                EXPECT_EQ(checked, 0) << "two device ID radios checked";
                checked = k;
            }
        }
        return checked;
    }

    // Sets the fields directly, without key events, so the focus does not move from field to field
    // as in typing.
    void TypeAddress(const char* a, const char* b, const char* c, const char* d) {
        auto* address = Child<CIpAddressEdit>("addressEdit");
        const char* parts[4] = {a, b, c, d};
        for (int i = 0; i < 4; ++i) {
            address->Field(i)->setText(QString::fromLatin1(parts[i]));
        }
    }

    std::string Setting(const char* key) {
        // The fallback text tells a key that is absent from one that is present but empty.
        return ReadProfileString(settingsPath, "CONNECT", key, "<missing>");
    }

    QString ConnectCaption() { return Child<CRoundButton>("connectButton")->text(); }

    // Each entry holds the device path, a description and, where the port has one, a stable name.
    std::vector<SerialPortEntry> machinePorts;
};

TEST_F(CommunicationPageTest, ShowsTheSettingsOfTheRecord) {
    StartWith("SerialTcp=1\nComName=COM3\nIP=10.1.2.3\nPort=5000\nConnectFlag=1\nDeviceID=4\n");
    OpenPage();
    EXPECT_TRUE(Child<QRadioButton>("serialRadio")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>("networkRadio")->isChecked());
    EXPECT_EQ(Child<QComboBox>("portList")->currentText(), QStringLiteral("COM3"));
    EXPECT_EQ(Child<CIpAddressEdit>("addressEdit")->Text(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(Child<QLineEdit>("tcpPortEdit")->text(), QStringLiteral("5000"));
    EXPECT_TRUE(Child<QCheckBox>("autoConnectBox")->isChecked());
    EXPECT_EQ(Child<QComboBox>("deviceIdList")->currentText(), QStringLiteral("4"));
    // ID 4 is in reach of the six radios, so both the list and a radio show it.
    EXPECT_EQ(CheckedDeviceIdRadio(), 4);
    // ConnectFlag=1 ticks the box, but opening the page does not connect by itself.
    EXPECT_EQ(ConnectCaption(), QStringLiteral("Connect"));
}

TEST_F(CommunicationPageTest, PortListOffersThePortsOfTheMachineAndKeepsTheLoadedName) {
    // Only the USB port has a stable name, so it alone can be listed under two different names;
    // the others appear by their path.
    machinePorts = {{"/dev/ttyS0", "serial"},
                    {"/dev/ttyUSB0", "FT232R USB UART", "/dev/serial/by-id/usb-FTDI_A5-port0"},
                    {"/dev/ttyACM0", ""}};
    const std::string byId = "/dev/serial/by-id/usb-FTDI_A5-port0";
    struct Case {
        const char* comName;
        std::vector<std::string> names;
        int selected;
    };
    // COM1 stands for the first serial port, so it takes the place of /dev/ttyS0 at index 0
    // instead of adding a line. COM21 matches no port and is appended at index 3. An empty name
    // selects nothing.
    const Case cases[] = {
        // Each port once, by the name the file gives it, else by its stable name.
        {"", {"/dev/ttyS0", byId, "/dev/ttyACM0"}, -1},
        {"COM1", {"COM1", byId, "/dev/ttyACM0"}, 0},
        {"/dev/ttyUSB0", {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0"}, 1},
        {byId.c_str(), {"/dev/ttyS0", byId, "/dev/ttyACM0"}, 1},
        // Names that no port answers to stay, as the file has them.
        {"COM21", {"/dev/ttyS0", byId, "/dev/ttyACM0", "COM21"}, 3},
        {"/dev/pts/9", {"/dev/ttyS0", byId, "/dev/ttyACM0", "/dev/pts/9"}, 3},
    };
    for (const Case& c : cases) {
        StartWith(std::string("SerialTcp=1\nComName=") + c.comName + "\n");
        OpenPage();
        auto* list = Child<QComboBox>("portList");
        std::vector<std::string> names;
        for (int i = 0; i < list->count(); ++i) {
            names.push_back(list->itemText(i).toStdString());
        }
        EXPECT_EQ(names, c.names) << c.comName;
        EXPECT_EQ(list->currentIndex(), c.selected) << c.comName;
        EXPECT_EQ(list->currentText().toStdString(), c.comName);
    }
    auto* list = Child<QComboBox>("portList");
    // The last round lists the USB port by its stable name, so the tooltip has to tell which
    // device path is behind it.
    EXPECT_EQ(list->itemData(1, Qt::ToolTipRole).toString(),
              QStringLiteral("FT232R USB UART, /dev/ttyUSB0"));
}

// Opening and closing the page, with or without Connect, never loses the file's port name.
TEST_F(CommunicationPageTest, PortNameFromTheFileSurvivesThePage) {
    // A pseudo-terminal gives a serial device that really opens. machinePorts stays empty, so
    // neither name is among the ports found, and the page has to keep both regardless.
    const std::string pty = sim->OpenPty();
    ASSERT_FALSE(pty.empty());
    for (const std::string& comName : {pty, std::string("/dev/serial/by-id/usb-gone-port0")}) {
        StartWith("SerialTcp=1\nDeviceID=1\nComName=" + comName + "\n");
        OpenPage();
        page->reject();
        // The page was closed without Connect, so this saves the name as the link has held it
        // since the start.
        SaveSettings(*link);
        EXPECT_EQ(Setting("ComName"), comName);
        OpenPage();
        // Here Connect does the saving itself, even in the second round, where the connection
        // fails.
        Child<CRoundButton>("connectButton")->click();
        EXPECT_EQ(link->serial.comName, comName);
        EXPECT_EQ(Setting("ComName"), comName);
    }
    EXPECT_EQ(link->connected, 0);  // the by-id link does not exist
    CloseTransport(*link);
}

TEST_F(CommunicationPageTest, TypedDevicePathConnects) {
    const std::string pty = sim->OpenPty();
    ASSERT_FALSE(pty.empty());
    StartWith("SerialTcp=1\nDeviceID=1\nComName=COM1\n");
    OpenPage();
    auto* list = Child<QComboBox>("portList");
    ASSERT_TRUE(list->isEditable());
    // With the old text selected, the first typed character replaces COM1.
    list->lineEdit()->selectAll();
    // The leading blank is deliberate: the path must be stored without it, as the last check
    // shows. Each character is its own key event, as when an operator types.
    for (QChar c : QString::fromStdString(" " + pty)) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(list->lineEdit(), &key);
    }
    Child<CRoundButton>("connectButton")->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(link->connected, 1);
    EXPECT_EQ(Setting("ComName"), pty);
}

// Two hundred and fifty-five IDs open as a list of the layout's 130 dialog units, not as tall
// as the screen.
TEST_F(CommunicationPageTest, DeviceIdListOpensAtItsLayoutHeight) {
    StartWith("DeviceID=100\n");
    OpenPage();
    page->show();
    auto* list = Child<QComboBox>("deviceIdList");
    list->showPopup();
    QApplication::processEvents();
    const QWidget* popup = list->view()->window();
    ASSERT_TRUE(popup->isVisible());
    const DialogUnits units(page->font());
    // The layout height covers the closed box and its popup together; 4 pixels are left for
    // frames.
    EXPECT_LE(list->height() + popup->height(), units.Y(130) + 4);
    // Guards against the opposite error, a popup squeezed to a few lines.
    EXPECT_GE(popup->height(), units.Y(130) / 2);
    // The popup must open below the box and not over it; one pixel of overlap is accepted.
    EXPECT_GE(popup->geometry().top(), list->mapToGlobal(QPoint(0, 0)).y() + list->height() - 1);
    list->hidePopup();
}

TEST_F(CommunicationPageTest, DeviceIdRadiosAndListFollowEachOther) {
    // The list holds 1 to 255, so ID 0 has no line and no radio, and both start without a
    // selection.
    StartWith("DeviceID=0\n");
    OpenPage();
    auto* list = Child<QComboBox>("deviceIdList");
    ASSERT_EQ(list->count(), 255);
    EXPECT_EQ(list->itemText(254), QStringLiteral("255"));
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(CheckedDeviceIdRadio(), 0);

    DeviceIdRadio(3)->click();
    EXPECT_EQ(link->deviceId, 3);
    EXPECT_EQ(list->currentText(), QStringLiteral("3"));

    // Line k of the list is ID k + 1, so index 99 is ID 100. No radio stands for it, and the one
    // checked before must be cleared.
    list->setCurrentIndex(99);
    EXPECT_EQ(link->deviceId, 100);
    EXPECT_EQ(CheckedDeviceIdRadio(), 0);

    list->setCurrentIndex(5);
    EXPECT_EQ(link->deviceId, 6);
    EXPECT_EQ(CheckedDeviceIdRadio(), 6);
}

TEST_F(CommunicationPageTest, TransportRadiosAreRefusedWhileConnected) {
    struct Case {
        int language;
        QString title;
        QString text;
    };
    const Case cases[] = {
        {0, QStringLiteral("System information"), QStringLiteral("Please close the connection")},
        {1, QStringLiteral("系统消息"), QStringLiteral("请先关闭连接")},
    };
    for (const Case& c : cases) {
        StartWith("");
        ConnectLink();
        // Set before the page opens and after connecting, so the same connection steps serve both
        // languages.
        link->language = c.language;
        messages.clear();
        OpenPage();
        auto* serial = Child<QRadioButton>("serialRadio");
        auto* network = Child<QRadioButton>("networkRadio");
        // Qt checks a radio button before its click is reported, so the page has to switch the
        // choice back to the network after the message.
        serial->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, c.title);
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(messages[0].chinese, c.language != 0);
        EXPECT_TRUE(network->isChecked());
        EXPECT_FALSE(serial->isChecked());
        EXPECT_EQ(link->transportKind, TransportKind::kTcp);
        EXPECT_EQ(link->connected, 1);
    }
}

// Escape hides the connect's progress dialog early; a transport radio clicked meanwhile decides
// on the outcome of that connect, not on the link as it was before.
TEST_F(CommunicationPageTest, TransportRadiosWaitForAConnectThatEscapeLeftRunning) {
    // Valid settings for the running simulator: this connect will succeed once the clock lets it
    // go on.
    StartWith("SerialTcp=0\nIP=127.0.0.1\nPort=" + std::to_string(simPort) + "\nDeviceID=1\n");
    OpenPage();
    EscapeOnShow escape(page->findChild<CProgress*>());
    clock.clock.Hold();  // the connect still runs when Escape comes, and after
    Child<CRoundButton>("connectButton")->click();
    // The dialog is gone, but the connect has no outcome yet, so the caption must not have
    // changed.
    EXPECT_EQ(ConnectCaption(), QStringLiteral("Connect"));
    clock.clock.Release();

    // The click has to wait for the connect to end. That is why the clock is released first: while
    // it is held, the connect cannot finish.
    Child<QRadioButton>("serialRadio")->click();
    EXPECT_EQ(link->connected, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Please close the connection"));
    EXPECT_EQ(link->transportKind, TransportKind::kTcp);
    EXPECT_TRUE(Child<QRadioButton>("networkRadio")->isChecked());
    // The caption catches up with the connect that finished after its dialog was hidden.
    EXPECT_EQ(ConnectCaption(), QStringLiteral("Disconnect"));
}

TEST_F(CommunicationPageTest, TransportRadiosChooseTheTransportWhileDisconnected) {
    StartWith("SerialTcp=0\n");
    OpenPage();
    // Without a connection the choice goes into the link at once, with no message and no need to
    // press Connect.
    Child<QRadioButton>("serialRadio")->click();
    EXPECT_EQ(link->transportKind, TransportKind::kSerial);
    Child<QRadioButton>("networkRadio")->click();
    EXPECT_EQ(link->transportKind, TransportKind::kTcp);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CommunicationPageTest, ConnectCopiesTheControlsIntoTheRecordAndSaves) {
    // The file starts with values other than those entered below, so each check can tell a copied
    // value from a leftover one.
    StartWith("SerialTcp=0\nIP=1.2.3.4\nPort=1\nDeviceID=1\nComName=COM7\n");
    OpenPage();
    TypeAddress("127", "0", "0", "1");
    Child<QLineEdit>("tcpPortEdit")->setText(QString::number(simPort));
    // Entered although the network is chosen: Connect copies the port name into the link, but does
    // not write it to the file.
    Child<QComboBox>("portList")->setEditText(QStringLiteral("COM2"));

    Child<CRoundButton>("connectButton")->click();

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(link->connected, 1);
    EXPECT_EQ(link->tcp.ipText, "127.0.0.1");
    EXPECT_EQ(link->tcp.ipAddress, 0x7F000001u);
    EXPECT_EQ(link->tcp.tcpPort, simPort);
    EXPECT_EQ(link->serial.comName, "COM2");
    EXPECT_EQ(Setting("IP"), "127.0.0.1");
    EXPECT_EQ(Setting("Port"), std::to_string(simPort));
    EXPECT_EQ(Setting("SerialTcp"), "0");
    EXPECT_EQ(Setting("ComName"), "COM7");  // the serial key is not written for TCP
    EXPECT_EQ(page->findChild<CProgress*>()->ShownTextForTest(),
              QStringLiteral("Connecting device................."));
    EXPECT_EQ(ConnectCaption(), QStringLiteral("Disconnect"));

    // Disconnect: at once, on the UI thread, without a progress dialog.
    clock.clock.Clear();
    Child<CRoundButton>("connectButton")->click();
    EXPECT_EQ(link->connected, 0);
    // Disconnecting also releases the transport object, not just the connected flag.
    EXPECT_EQ(link->transport, nullptr);
    // The clock was cleared before the click, so an empty list means that disconnecting asked for
    // no wait.
    EXPECT_TRUE(clock.clock.Requests().empty());
    EXPECT_EQ(ConnectCaption(), QStringLiteral("Connect"));
}

TEST_F(CommunicationPageTest, PortFieldTakesOnlyAPortAndConnectRefusesAnUnfinishedOne) {
    StartWith("SerialTcp=0\nIP=127.0.0.1\nPort=5000\n");
    OpenPage();
    auto* port = Child<QLineEdit>("tcpPortEdit");
    // Characters that are not digits are dropped as they come: "4x2-027" leaves 42027. A digit
    // that would pass 65535 is refused, so "65536" stops at 6553, while "65535" goes in whole.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"4x2-027", "42027"}, {"65536", "6553"}, {"65535", "65535"}, {"-1", "1"}};
    for (const auto& c : cases) {
        // Each case starts from an empty field, since the limit depends on the digits already
        // there.
        port->selectAll();
        QTest::keyClick(port, Qt::Key_Delete);
        QTest::keyClicks(port, QString::fromLatin1(c.typed));
        EXPECT_EQ(port->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    port->selectAll();
    QTest::keyClick(port, Qt::Key_Delete);
    // The field accepts a lone 0, so the range check has to come at Connect. It stops there before
    // anything is copied: the link and the file both keep 5000, and no connection is tried.
    QTest::keyClicks(port, QStringLiteral("0"));
    Child<CRoundButton>("connectButton")->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Data out of range"));
    EXPECT_EQ(link->tcp.tcpPort, 5000);
    EXPECT_EQ(Setting("Port"), "5000");
    EXPECT_EQ(link->connected, 0);
}

TEST_F(CommunicationPageTest, FailedConnectReportsAfterASecondAndStillSaves) {
    // 65536 is one above the highest TCP port, so this connect cannot succeed. The value comes
    // from the file and not from typing, and it is saved again unchanged.
    StartWith("SerialTcp=0\nIP=127.0.0.1\nPort=65536\nLauFlag=1\n");
    OpenPage();
    EXPECT_EQ(ConnectCaption(), QStringLiteral("连接"));
    Child<CRoundButton>("connectButton")->click();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("系统消息"));
    EXPECT_EQ(messages[0].text, QStringLiteral("连接失败"));
    // Exactly one wait of 1000 ms is asked for; the test clock records it.
    EXPECT_EQ(clock.clock.Requests(), std::vector<int>{1000});
    EXPECT_EQ(link->connected, 0);
    EXPECT_EQ(Setting("Port"), "65536");
    EXPECT_EQ(ConnectCaption(), QStringLiteral("连接"));
}

TEST_F(CommunicationPageTest, Com21IsKeptAndConnectTriesThatPort) {
    StartWith("SerialTcp=1\nComName=COM21\n");
    OpenPage();
    // No port answers to COM21, so the connect fails with the reason on a second line. The name
    // must not be swapped for a port that exists.
    Child<CRoundButton>("connectButton")->click();

    EXPECT_EQ(link->serial.comName, "COM21");
    EXPECT_EQ(Setting("ComName"), "COM21");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("System information"));
    EXPECT_EQ(messages[0].text, QStringLiteral("Connection failed\nNo such port."));
}

TEST_F(CommunicationPageTest, ConnectsOverASerialPortFoundOnTheMachine) {
    const std::string pty = sim->OpenPty();
    ASSERT_FALSE(pty.empty());
    // The simulator's terminal is offered as a port of the machine here, so the name in the file
    // matches a line of the list.
    machinePorts = {{pty, "pseudo-terminal"}};
    StartWith("SerialTcp=1\nDeviceID=1\nComName=" + pty + "\n");
    OpenPage();
    Child<CRoundButton>("connectButton")->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(link->connected, 1);
    EXPECT_EQ(Setting("ComName"), pty);
}

TEST_F(CommunicationPageTest, SerialFailureSaysWhy) {
    const std::string pty = sim->OpenPty();
    ASSERT_FALSE(pty.empty());
    // Another program holds the port.
    const int other = open(pty.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    // flock locks belong to the open file, so this lock shuts out a second open even within the
    // same process and can play the other program. LOCK_NB makes the test fail at once instead of
    // waiting if the lock is taken.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    // The second port is listed but has no device behind it, like an adapter pulled out after the
    // search.
    machinePorts = {{pty, ""}, {"/dev/ttyGONE0", ""}};

    struct Case {
        std::string comName;
        int language;
        QString title;
        QString text;
    };
    const Case cases[] = {
        {pty, 0, QStringLiteral("System information"),
         QStringLiteral("Connection failed\nThe port is in use by another program.")},
        {pty, 1, QStringLiteral("系统消息"), QStringLiteral("连接失败\n串口正被其他程序使用。")},
        {"/dev/ttyGONE0", 0, QStringLiteral("System information"),
         QStringLiteral("Connection failed\nNo such port.")},
    };
    for (const Case& c : cases) {
        StartWith("SerialTcp=1\nComName=" + c.comName + "\nLauFlag=" + std::to_string(c.language) +
                  "\n");
        // Emptied for each round, because the check below expects exactly one message.
        messages.clear();
        OpenPage();
        Child<CRoundButton>("connectButton")->click();
        ASSERT_EQ(messages.size(), 1u) << c.comName;
        EXPECT_EQ(messages[0].title, c.title);
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(link->connected, 0);
    }
    // Closing the descriptor also gives up the lock, so it has to stay open until the last case
    // has run.
    close(other);
}

TEST_F(CommunicationPageTest, GetListsTheFoundPortsWithTheirDescriptions) {
    machinePorts = {
        {"/dev/ttyS0", "serial"}, {"/dev/ttyUSB0", "FT232R USB UART"}, {"/dev/ttyACM0", ""}};
    StartWith("");
    OpenPage();
    auto* found = Child<QPlainTextEdit>("portsFound");
    // The text stays empty until Get is pressed, even though the ports are already known.
    EXPECT_TRUE(found->toPlainText().isEmpty());
    Child<CRoundButton>("getButton")->click();
    // The description follows in brackets; a port without one is shown as its bare name.
    EXPECT_EQ(found->toPlainText(),
              QStringLiteral("/dev/ttyS0 (serial)\n/dev/ttyUSB0 (FT232R USB UART)\n/dev/ttyACM0"));
    auto* list = Child<QComboBox>("portList");
    EXPECT_EQ(list->count(), 3);

    // A second Get replaces the list, and list 1038 follows the machine, keeping what it shows.
    machinePorts.pop_back();
    // Selects /dev/ttyACM0, the port just taken off the machine, so Get has to deal with a
    // selected name that is no longer found.
    list->setCurrentIndex(2);
    Child<CRoundButton>("getButton")->click();
    EXPECT_EQ(found->toPlainText(),
              QStringLiteral("/dev/ttyS0 (serial)\n/dev/ttyUSB0 (FT232R USB UART)"));
    // Two ports are left, and the selected name stays as a third line.
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentText(), QStringLiteral("/dev/ttyACM0"));
}

TEST_F(CommunicationPageTest, GetShowsLongPortNamesWhole) {
    // The second name is far too long for one line of the field, which forces a wrap.
    machinePorts = {
        {"/dev/ttyS0", "serial"},
        {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "FT232R USB UART"}};
    for (int language : {0, 1}) {
        StartWith(language != 0 ? "LauFlag=1\n" : "");
        OpenPage();
        page->show();
        Child<CRoundButton>("getButton")->click();
        auto* found = Child<QPlainTextEdit>("portsFound");
        // The layout has to settle after showing and filling, or the sizes below would be those of
        // an earlier state.
        QCoreApplication::processEvents();
        // Nothing lies beyond the right edge: each line that does not fit goes on below.
        EXPECT_EQ(found->horizontalScrollBar()->maximum(), 0) << language;
        // For a plain text edit the document height counts lines, not pixels. Two ports take two
        // lines, so more than two means that one was wrapped.
        const int lines = found->document()->documentLayout()->documentSize().height();
        EXPECT_GT(lines, 2) << "the long name wrapped, " << language;
        // The shown page is closed before the next round creates a new link.
        page.reset();
    }
}

// Closing leaves the saving to the main window; what it saves is what the page took at once.
TEST_F(CommunicationPageTest, ClosingKeepsTypedAddressButTakesTransportIdAndAuto) {
    StartWith("SerialTcp=0\nIP=10.0.0.1\nPort=4000\nDeviceID=1\nConnectFlag=0\n");
    OpenPage();
    // Address and port go into the link only at Connect, so this typing is lost when the page
    // closes.
    TypeAddress("192", "168", "1", "2");
    Child<QLineEdit>("tcpPortEdit")->setText(QStringLiteral("9999"));
    // The ID and the automatic connect go into the link with the click, so they are saved without
    // Connect.
    DeviceIdRadio(5)->click();
    Child<QCheckBox>("autoConnectBox")->click();
    page->reject();
    SaveSettings(*link);  // what the main window does when the page has closed

    EXPECT_EQ(Setting("IP"), "10.0.0.1");
    EXPECT_EQ(Setting("Port"), "4000");
    EXPECT_EQ(Setting("DeviceID"), "5");
    EXPECT_EQ(Setting("ConnectFlag"), "1");
    EXPECT_EQ(Setting("SerialTcp"), "0");
}

TEST_F(CommunicationPageTest, CaptionsFollowTheLanguage) {
    StartWith("LauFlag=1\n");
    OpenPage();
    EXPECT_EQ(Child<QRadioButton>("serialRadio")->text(), QStringLiteral("串口"));
    EXPECT_EQ(Child<QRadioButton>("networkRadio")->text(), QStringLiteral("网络"));
    EXPECT_EQ(Child<CRoundButton>("getButton")->text(), QStringLiteral("获取"));
    EXPECT_EQ(Child<QCheckBox>("autoConnectBox")->text(), QStringLiteral("自动连接"));
    // The captions are read from the link's language when SetCaptions runs, so an open page can
    // change language without being rebuilt.
    link->language = 0;
    page->SetCaptions();
    EXPECT_EQ(Child<QRadioButton>("serialRadio")->text(), QStringLiteral("Rs-232"));
    EXPECT_EQ(Child<CRoundButton>("getButton")->text(), QStringLiteral("Get"));
    EXPECT_EQ(Child<QCheckBox>("autoConnectBox")->text(), QStringLiteral("Auto"));
}

TEST_F(CommunicationPageTest, RendersInBothLanguages) {
    machinePorts = {{"/dev/ttyS0", "serial"}, {"/dev/ttyUSB0", "FT232R USB UART"}};
    for (int language : {0, 1}) {
        StartWith("SerialTcp=0\nComName=COM1\nIP=192.168.0.10\nPort=5000\nDeviceID=1\nLauFlag=" +
                  std::to_string(language) + "\n");
        OpenPage();
        Child<CRoundButton>("getButton")->click();
        // Saves one picture per language, communication_en and communication_zh, after Get has
        // filled the port text. The test itself compares no pixels.
        SaveScreenshot(QStringLiteral("communication_%1").arg(language ? "zh" : "en"));
    }
}

}  // namespace
