/*
 * Builds the dialog for the connection settings and opens or closes the link from it. The
 * constructor creates the controls, fills them from theLink and then captions them. The transport,
 * device ID and automatic-connect handlers write to theLink at once, while the address, TCP port
 * and serial name are copied only when a connect starts. The connect itself runs on the worker
 * while the progress object is in use, and it posts the caption change back to the UI thread.
 * Handlers that depend on the state of the link wait for that worker first.
 */
#include "information.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "clock.h"
#include "common/page_buttons.h"
#include "connect.h"
#include "connect_failure.h"
#include "dialog_units.h"
#include "fonts.h"
#include "ip_address_edit.h"
#include "message_box.h"
#include "processor_link.h"
#include "round_button.h"
#include "serial_ports.h"

namespace {

constexpr int kFixedPortNames = 20;  // "COM1" .. "COM20"
// Device IDs run from 1 to 255, so ID n sits at index n - 1 of the drop-down list.
constexpr int kDeviceIds = 255;
// Must not exceed the size of deviceIdRadios in the class, because the loops below index that
// array with it.
constexpr int kDeviceIdRadios = 6;
// Closed height of a drop-down list; the resource height is that of its open list.
constexpr int kDropDownHeight = 12;

// Reads the language on each call, so the next SetCaptions() or message follows a change of
// theLink->language.
bool Chinese() {
    return theLink->language != 0;
}

QString Caption(const char* chinese, const char* english) {
    return QString::fromUtf8(Chinese() ? chinese : english);
}

// The boxes of this page carry "系统消息" as their Chinese title.
void ShowPageMessage(QWidget* page, const QString& text) {
    // Reached from the UI thread through OnTransportRadio() and from the worker through
    // ConnectWorker().
    const bool chinese = Chinese();
    ShowMessage(page, text, chinese,
                chinese ? QStringLiteral("系统消息") : QStringLiteral("System information"));
}

}  // namespace

CInformation::CInformation(QWidget* parent) : QDialog(parent), progress(this) {
    // The font comes first: CreateControls() derives its dialog units from font(), so a later
    // change would leave sizes and places computed for another font.
    setFont(DialogFont());
    CreateControls();
    InitControls();
    SetCaptions();
}

void CInformation::CreateControls() {
    const DialogUnits units(font());
    setFixedSize(units.Size(258, 200));

    // Created before the controls it surrounds. Later siblings stack above earlier ones, so the
    // frame does not cover them or take their clicks.
    outerFrame = new QGroupBox(this);
    units.Place(outerFrame, 3, 0, 250, 198);

    connectLabel = new QLabel(this);
    units.Place(connectLabel, 10, 19, 38, 8);
    serialRadio = new QRadioButton(this);
    serialRadio->setObjectName(QStringLiteral("serialRadio"));
    units.Place(serialRadio, 76, 18, 54, 10);
    networkRadio = new QRadioButton(this);
    networkRadio->setObjectName(QStringLiteral("networkRadio"));
    units.Place(networkRadio, 138, 18, 54, 10);
    // All radios of the page share one parent, and Qt would make them exclude one another as a
    // single set. The two button groups keep the choice of transport apart from the device ID.
    transportGroup = new QButtonGroup(this);
    transportGroup->addButton(serialRadio);
    transportGroup->addButton(networkRadio);
    // clicked is not emitted by setChecked(), so setting the radios from code does not run the
    // handlers that write to the link.
    connect(serialRadio, &QRadioButton::clicked, this, [this] { OnTransportRadio(1); });
    connect(networkRadio, &QRadioButton::clicked, this, [this] { OnTransportRadio(0); });

    serialLabel = new QLabel(this);
    units.Place(serialLabel, 10, 44, 38, 8);
    portList = new QComboBox(this);
    portList->setObjectName(QStringLiteral("portList"));
    units.Place(portList, 56, 42, 54, kDropDownHeight);
    portsFound = new QPlainTextEdit(this);
    portsFound->setObjectName(QStringLiteral("portsFound"));
    portsFound->setReadOnly(true);
    // One port a line, as the operator reads them; longer descriptions scroll.
    portsFound->setLineWrapMode(QPlainTextEdit::NoWrap);
    units.Place(portsFound, 110, 42, 55, 49);
    getButton = CreatePageButton(style, this, QString());
    getButton->setObjectName(QStringLiteral("getButton"));
    units.Place(getButton, 165, 42, 40, 15);
    connect(getButton, &CRoundButton::clicked, this, &CInformation::OnGet);

    networkLabel = new QLabel(this);
    units.Place(networkLabel, 10, 102, 38, 8);
    addressEdit = new CIpAddressEdit(this);
    addressEdit->setObjectName(QStringLiteral("addressEdit"));
    units.Place(addressEdit, 55, 97, 95, 15);
    tcpPortEdit = new QLineEdit(this);
    tcpPortEdit->setObjectName(QStringLiteral("tcpPortEdit"));
    units.Place(tcpPortEdit, 149, 97, 56, 15);

    deviceIdLabel = new QLabel(this);
    units.Place(deviceIdLabel, 10, 127, 38, 8);
    deviceIdFrame = new QGroupBox(this);
    units.Place(deviceIdFrame, 22, 142, 222, 22);
    deviceIdGroup = new QButtonGroup(this);
    for (int k = 1; k <= kDeviceIdRadios; ++k) {
        QRadioButton* radio = new QRadioButton(QString::number(k), this);
        radio->setObjectName(QStringLiteral("deviceIdRadio%1").arg(k));
        // Radio 1 starts at x 30 and radio 6 at 30 + 26 * 5 = 160. The last one ends at 184, just
        // before the list at 189.
        units.Place(radio, 30 + 26 * (k - 1), 150, 24, 10);
        deviceIdGroup->addButton(radio, k);
        connect(radio, &QRadioButton::clicked, this, [this, k] { OnDeviceIdRadio(k); });
        deviceIdRadios[k - 1] = radio;
    }
    deviceIdList = new QComboBox(this);
    deviceIdList->setObjectName(QStringLiteral("deviceIdList"));
    units.Place(deviceIdList, 189, 149, 48, kDropDownHeight);

    connectButton = CreatePageButton(style, this, QString());
    connectButton->setObjectName(QStringLiteral("connectButton"));
    units.Place(connectButton, 57, 176, 88, 18);
    connect(connectButton, &CRoundButton::clicked, this, &CInformation::OnConnect);
    autoConnectBox = new QCheckBox(this);
    autoConnectBox->setObjectName(QStringLiteral("autoConnectBox"));
    units.Place(autoConnectBox, 155, 185, 41, 10);
    connect(autoConnectBox, &QCheckBox::clicked, this, &CInformation::OnAutoConnect);
}

void CInformation::InitControls() {
    const ProcessorLink& link = *theLink;
    (link.useSerial != 0 ? serialRadio : networkRadio)->setChecked(true);

    FillPortList();

    addressEdit->SetText(QString::fromStdString(link.ipText));
    tcpPortEdit->setText(QString::number(link.tcpPort));
    autoConnectBox->setChecked(link.autoConnect != 0);

    // The index signal is still unconnected here. Inserting the first item into an empty combo box
    // selects it, which would otherwise run OnDeviceIdList() and overwrite the stored device ID
    // with 1.
    for (int id = 1; id <= kDeviceIds; ++id) {
        deviceIdList->insertItem(id - 1, QString::number(id));
    }
    // ID 7 selects index 6. An ID outside 1..255 selects nothing, and the stored value stays as it
    // is.
    deviceIdList->setCurrentIndex(
        link.deviceId >= 1 && link.deviceId <= kDeviceIds ? link.deviceId - 1 : -1);
    CheckDeviceIdRadio(link.deviceId);
    connect(deviceIdList, &QComboBox::currentIndexChanged, this, &CInformation::OnDeviceIdList);
}

// COM1..COM20 as the processor's software always offered them, then the ports this machine has,
// by device path. A name that is neither leaves the list without a selection.
void CInformation::FillPortList() {
    for (int n = 1; n <= kFixedPortNames; ++n) {
        portList->addItem(QStringLiteral("COM%1").arg(n));
    }
    // These follow the fixed names, so the first port found on the machine has index 20.
    for (const SerialPortEntry& port : AvailableSerialPorts()) {
        portList->addItem(QString::fromStdString(port.path));
    }
    // The match is on the whole name and its case: "COM3" selects index 2, while "com3" finds
    // nothing and gives -1.
    portList->setCurrentIndex(portList->findText(QString::fromStdString(theLink->comName),
                                                 Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CInformation::CheckDeviceIdRadio(int deviceId) {
    // An exclusive group cannot show all its radios unchecked.
    deviceIdGroup->setExclusive(false);
    // An ID above 6 matches no radio, so all six end up unchecked and only the list shows the
    // value.
    for (int k = 1; k <= kDeviceIdRadios; ++k) {
        deviceIdRadios[k - 1]->setChecked(deviceId == k);
    }
    deviceIdGroup->setExclusive(true);
}

void CInformation::SetCaptions() {
    setWindowTitle(Caption("通讯", "Communication"));
    connectLabel->setText(Caption("连接方式", "Connect"));
    serialLabel->setText(Caption("串口", "Rs-232"));
    serialRadio->setText(Caption("串口", "Rs-232"));
    networkLabel->setText(Caption("网络", "Network"));
    networkRadio->setText(Caption("网络", "Network"));
    deviceIdLabel->setText(Caption("设备地址", "Device ID"));
    getButton->setText(Caption("获取", "Get"));
    autoConnectBox->setText(Caption("自动连接", "Auto"));
    // The button names the action that the next press performs, so this must run again after each
    // change of connected. OnConnect() and ConnectWorker() both see to that.
    connectButton->setText(theLink->connected == 1 ? Caption("断开连接", "Disconnect")
                                                   : Caption("连接", "Connect"));
}

// The handlers that read or change the link first let a connect that Escape left running end:
// whether the link is up is known only then, and its frames carry the device ID.
void CInformation::OnTransportRadio(int serial) {
    worker.Wait();
    // The click has already moved the mark to the other radio. While the link is up, useSerial
    // keeps its value and the mark is put back to match it.
    if (theLink->connected == 1) {
        (theLink->useSerial != 0 ? serialRadio : networkRadio)->setChecked(true);
        ShowPageMessage(this, Caption("请先关闭连接", "Please close the connection"));
        return;
    }
    theLink->useSerial = serial;
}

void CInformation::OnDeviceIdRadio(int number) {
    worker.Wait();
    theLink->deviceId = number;
    // Without the blocker the new index would run OnDeviceIdList(), which would store the ID and
    // set the radios a second time.
    const QSignalBlocker blocker(deviceIdList);
    deviceIdList->setCurrentIndex(number - 1);
}

void CInformation::OnDeviceIdList(int index) {
    // A cleared selection reports -1 and has no ID to store.
    if (index < 0) {
        return;
    }
    worker.Wait();
    theLink->deviceId = deviceIdList->itemText(index).toInt();
    CheckDeviceIdRadio(theLink->deviceId);
}

void CInformation::OnAutoConnect() {
    // Changes the setting in memory; within this page, SaveSettings() runs only at the end of
    // OnConnect().
    theLink->autoConnect = autoConnectBox->isChecked() ? 1 : 0;
}

void CInformation::OnGet() {
    getButton->update();
    QStringList lines;
    // Asks for the ports anew on each press and replaces the whole text. The drop-down list keeps
    // the entries it got when the page was built. A port with a description reads "/dev/ttyUSB0
    // (description)", one without shows its path alone.
    for (const SerialPortEntry& port : AvailableSerialPorts()) {
        QString line = QString::fromStdString(port.path);
        if (!port.description.empty()) {
            line += QStringLiteral(" (%1)").arg(QString::fromStdString(port.description));
        }
        lines << line;
    }
    portsFound->setPlainText(lines.join(QLatin1Char('\n')));
}

void CInformation::OnConnect() {
    // An earlier connect may still be running. Its result decides whether this press connects or
    // disconnects.
    worker.Wait();
    connectButton->update();
    ProcessorLink& link = *theLink;
    if (link.connected == 1) {
        link.connected = 0;
        CloseTransport(link);
    } else {
        link.ipText = addressEdit->Text().toStdString();
        link.ipAddress = addressEdit->Address();
        // Text that is not a number gives port 0.
        link.tcpPort = tcpPortEdit->text().toInt();
        link.comName =
            portList->currentIndex() >= 0 ? portList->currentText().toStdString() : std::string();
        worker.Run(progress, 1, [this] { ConnectWorker(); });
    }
    SetCaptions();
    // Saves after a connect attempt whether or not it succeeded, and after a disconnect as well.
    // Address and port edits made before a disconnect are not included, since only the connect
    // branch copies them.
    SaveSettings(link);
}

// Worker thread, inside pageLock.
void CInformation::ConnectWorker() {
    ProcessorLink& link = *theLink;
    const int connected = Connect(link);
    // After an Escape the page went on before the connect ended; its button follows now.
    worker.PostToUi([this] { SetCaptions(); });
    // A nonzero result means the link is up; the rest of the function only reports a failure.
    if (connected != 0) {
        return;
    }
    SleepMs(1000);
    QString text = Caption("连接失败", "Connection failed");
    // Only the serial transport has a reason to add. It goes on a second line, and an empty reason
    // leaves the message at one line.
    if (link.useSerial != 0) {
        const QString reason = SerialFailureReason(link, Chinese());
        if (!reason.isEmpty()) {
            text += QLatin1Char('\n') + reason;
        }
    }
    ShowPageMessage(this, text);
}
