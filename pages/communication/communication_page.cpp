#include "communication_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "clock.h"
#include "common/accessible_names.h"
#include "common/drop_down_list.h"
#include "common/page_buttons.h"
#include "common/page_messages.h"
#include "common/radio_tab_stops.h"
#include "connect.h"
#include "connect_failure.h"
#include "dialog_units.h"
#include "fonts.h"
#include "ip_address_edit.h"
#include "message_box.h"
#include "processor_link.h"
#include "record_language.h"
#include "round_button.h"
#include "serial_port_list.h"

namespace {

constexpr int kDeviceIds = 255;
constexpr int kDeviceIdRadios = 6;
// Closed height of a drop-down list; the layout height is that of its open list.
constexpr int kDropDownHeight = 12;
constexpr int kPortListOpenHeight = 50;
constexpr int kLastTcpPort = 65535;

// A port number as it is typed: digits within 1..65535. (QIntValidator lets a number above
// the top through as still being typed.)
class PortValidator : public QIntValidator {
public:
    explicit PortValidator(QObject* parent) : QIntValidator(1, kLastTcpPort, parent) {}

    State validate(QString& input, int& position) const override {
        const State state = QIntValidator::validate(input, position);
        bool number = false;
        const int value = input.toInt(&number);
        return state == Intermediate && number && value > top() ? Invalid : state;
    }
};
constexpr int kDeviceIdListOpenHeight = 130;
// A failed connect's message follows after this pause.
constexpr int kConnectFailurePauseMs = 1000;

// The boxes of this page carry "系统消息" as their Chinese title.
void ShowPageMessage(QWidget* page, const QString& text) {
    ShowMessage(page, text, UiChinese(), UiText(TextKey::kTitleSystemMessage));
}

}  // namespace

CInformation::CInformation(QWidget* parent) : QDialog(parent), operations(this) {
    setFont(DialogFont());
    CreateControls();
    InitControls();
    SetCaptions();
    TabToCheckedRadios(this);
}

void CInformation::CreateControls() {
    const DialogUnits units(font());
    setFixedSize(units.Size(258, 200));

    outerFrame = new QGroupBox(this);
    connectLabel = new QLabel(this);
    serialRadio = new QRadioButton(this);
    serialRadio->setObjectName(QStringLiteral("serialRadio"));
    networkRadio = new QRadioButton(this);
    networkRadio->setObjectName(QStringLiteral("networkRadio"));
    transportGroup = new QButtonGroup(this);
    transportGroup->addButton(serialRadio);
    transportGroup->addButton(networkRadio);
    connect(serialRadio, &QRadioButton::clicked, this, [this] { OnTransportRadio(1); });
    connect(networkRadio, &QRadioButton::clicked, this, [this] { OnTransportRadio(0); });

    serialLabel = new QLabel(this);
    portList = new CDropDownList(this);
    portList->setObjectName(QStringLiteral("portList"));
    // The operator may type a device path that no search finds.
    portList->setEditable(true);
    portList->setInsertPolicy(QComboBox::NoInsert);
    portsFound = new QPlainTextEdit(this);
    portsFound->setObjectName(QStringLiteral("portsFound"));
    portsFound->setReadOnly(true);
    // One port a line, wrapped where it is longer than the box (a USB adapter's by-id name
    // is), so that every name shows whole instead of being cut at the edge.
    portsFound->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    portsFound->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    portsFound->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    getButton = CreatePageButton(style, this, QString());
    getButton->setObjectName(QStringLiteral("getButton"));
    connect(getButton, &CRoundButton::clicked, this, &CInformation::OnGet);

    networkLabel = new QLabel(this);
    addressEdit = new CIpAddressEdit(this);
    addressEdit->setObjectName(QStringLiteral("addressEdit"));
    tcpPortEdit = new QLineEdit(this);
    tcpPortEdit->setObjectName(QStringLiteral("tcpPortEdit"));
    // A TCP port is 1..65535; the field takes nothing else, so nothing else is saved.
    tcpPortEdit->setValidator(new PortValidator(tcpPortEdit));

    deviceIdLabel = new QLabel(this);
    deviceIdFrame = new QGroupBox(this);
    deviceIdGroup = new QButtonGroup(this);
    for (int k = 1; k <= kDeviceIdRadios; ++k) {
        QRadioButton* radio = new QRadioButton(QString::number(k), this);
        radio->setObjectName(QStringLiteral("deviceIdRadio%1").arg(k));
        deviceIdGroup->addButton(radio, k);
        connect(radio, &QRadioButton::clicked, this, [this, k] { OnDeviceIdRadio(k); });
        deviceIdRadios[k - 1] = radio;
        layout.Add({{radio, {30 + 26 * (k - 1), 150, 24, 10}}});
    }
    deviceIdList = new CDropDownList(this);
    deviceIdList->setObjectName(QStringLiteral("deviceIdList"));

    connectButton = CreatePageButton(style, this, QString());
    connectButton->setObjectName(QStringLiteral("connectButton"));
    connect(connectButton, &CRoundButton::clicked, this, &CInformation::OnConnect);
    autoConnectBox = new QCheckBox(this);
    autoConnectBox->setObjectName(QStringLiteral("autoConnectBox"));
    connect(autoConnectBox, &QCheckBox::clicked, this, &CInformation::OnAutoConnect);

    layout.Add({
        {outerFrame, {3, 0, 250, 198}},
        {connectLabel, {10, 19, 38, 8}, TextKey::kCommConnectionType},
        {serialRadio, {76, 18, 54, 10}, TextKey::kCommSerial},
        {networkRadio, {138, 18, 54, 10}, TextKey::kCommNetwork},
        {serialLabel, {10, 44, 38, 8}, TextKey::kCommSerial},
        {portList, {56, 42, 54, kDropDownHeight}},
        {portsFound, {110, 42, 95, 49}},
        {getButton, {208, 42, 40, 15}, TextKey::kCommGet},
        {networkLabel, {10, 102, 38, 8}, TextKey::kCommNetwork},
        {addressEdit, {55, 97, 95, 15}},
        {tcpPortEdit, {149, 97, 56, 15}},
        {deviceIdLabel, {10, 127, 38, 8}, TextKey::kCommDeviceId},
        {deviceIdFrame, {22, 142, 222, 22}},
        {deviceIdList, {189, 149, 48, kDropDownHeight}},
        {connectButton, {57, 176, 88, 18}},
        {autoConnectBox, {155, 185, 41, 10}, TextKey::kCommAutoConnect},
    });
    layout.Place(units);
    portList->SetOpenHeight(units.Y(kPortListOpenHeight));
    deviceIdList->SetOpenHeight(units.Y(kDeviceIdListOpenHeight));

    NameByCaptions(portList, {serialLabel});
    NameByText(portsFound, TextKey::kCommPortsFound);
    NameByCaptions(addressEdit, {networkLabel});
    for (int part = 0; part < 4; ++part) {
        NameByText(addressEdit->Field(part), TextKey::kCommAddressPart, part + 1);
    }
    NameByText(tcpPortEdit, TextKey::kCommTcpPort);
    NameByCaptions(deviceIdList, {deviceIdLabel});
}

void CInformation::InitControls() {
    const ProcessorLink& link = *theLink;
    (link.transportKind == TransportKind::kSerial ? serialRadio : networkRadio)->setChecked(true);

    FillPortList(QString::fromStdString(link.serial.comName));

    addressEdit->SetText(QString::fromStdString(link.tcp.ipText));
    tcpPortEdit->setText(QString::number(link.tcp.tcpPort));
    autoConnectBox->setChecked(link.autoConnect != 0);

    for (int id = 1; id <= kDeviceIds; ++id) {
        deviceIdList->insertItem(id - 1, QString::number(id));
    }
    deviceIdList->setCurrentIndex(
        link.deviceId >= 1 && link.deviceId <= kDeviceIds ? link.deviceId - 1 : -1);
    CheckDeviceIdRadio(link.deviceId);
    connect(deviceIdList, &QComboBox::currentIndexChanged, this, &CInformation::OnDeviceIdList);
}

// The ports this machine has, each once, and `current` among them even when no port answers
// to it: a name from the settings file is kept as it is, never replaced by a guess.
void CInformation::FillPortList(const QString& current) {
    const std::vector<SerialPortEntry> ports = AvailableSerialPorts();
    portList->clear();
    for (const std::string& name : PortListNames(ports, current.toStdString())) {
        portList->addItem(QString::fromStdString(name));
        for (const SerialPortEntry& port : ports) {
            if (NamesPort(name, port)) {
                QString tip = QString::fromStdString(port.path);
                if (!port.description.empty()) {
                    tip = QString::fromStdString(port.description) + QStringLiteral(", ") + tip;
                }
                portList->setItemData(portList->count() - 1, tip, Qt::ToolTipRole);
                break;
            }
        }
    }
    portList->setCurrentIndex(
        current.isEmpty() ? -1
                          : portList->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
    portList->setEditText(current);
}

void CInformation::CheckDeviceIdRadio(int deviceId) {
    // An exclusive group cannot show all its radios unchecked.
    deviceIdGroup->setExclusive(false);
    for (int k = 1; k <= kDeviceIdRadios; ++k) {
        deviceIdRadios[k - 1]->setChecked(deviceId == k);
    }
    deviceIdGroup->setExclusive(true);
}

void CInformation::SetCaptions() {
    setWindowTitle(UiText(TextKey::kCommTitle));
    layout.SetCaptions();
    connectButton->setText(
        UiText(theLink->connected == 1 ? TextKey::kDisconnect : TextKey::kConnect));
    RenewAccessibleNames(this);
}

// The handlers that read or change the link are operations too, without frames: they then
// decide on the outcome of a connect that Escape left running, not on the link as it was, and
// never change the device ID beneath its frames.
void CInformation::OnTransportRadio(int serial) {
    operations.Run({.work = [this, serial](OperationSteps& steps) {
        if (theLink->connected == 1) {
            steps.Refuse([this] {
                (theLink->transportKind == TransportKind::kSerial ? serialRadio : networkRadio)
                    ->setChecked(true);
                ShowPageMessage(this, UiText(TextKey::kCommCloseFirst));
            });
            return;
        }
        theLink->transportKind = serial != 0 ? TransportKind::kSerial : TransportKind::kTcp;
    }});
}

void CInformation::OnDeviceIdRadio(int number) {
    operations.Run({.work = [number](OperationSteps&) { theLink->deviceId = number; },
                    .afterLock =
                        [this, number] {
                            const QSignalBlocker blocker(deviceIdList);
                            deviceIdList->setCurrentIndex(number - 1);
                        }});
}

void CInformation::OnDeviceIdList(int index) {
    if (index < 0) {
        return;
    }
    const int number = deviceIdList->itemText(index).toInt();
    operations.Run({.work = [number](OperationSteps&) { theLink->deviceId = number; },
                    .afterLock = [this, number] { CheckDeviceIdRadio(number); }});
}

void CInformation::OnAutoConnect() {
    theLink->autoConnect = autoConnectBox->isChecked() ? 1 : 0;
}

void CInformation::OnGet() {
    getButton->update();
    QStringList lines;
    for (const SerialPortEntry& port : AvailableSerialPorts()) {
        QString line = QString::fromStdString(port.path);
        if (!port.description.empty()) {
            line += QStringLiteral(" (%1)").arg(QString::fromStdString(port.description));
        }
        lines << line;
    }
    portsFound->setPlainText(lines.join(QLatin1Char('\n')));
    // A port plugged in since the page opened can be picked now; the name shown stays.
    FillPortList(portList->currentText().trimmed());
}

void CInformation::OnConnect() {
    connectButton->update();
    // Waits for a connect that Escape left running: the button acts on its outcome.
    operations.WaitForWorker();
    ProcessorLink& link = *theLink;
    if (link.connected == 1) {
        link.connected = 0;
        CloseTransport(link);
    } else {
        // "0" or an empty field is still being typed: refused over TCP. A port the settings
        // file held, as loaded, stays the record's (and the file's) unless the operator typed.
        const bool portTyped = tcpPortEdit->hasAcceptableInput();
        if (!portTyped && tcpPortEdit->isModified() && link.transportKind == TransportKind::kTcp) {
            ShowOutOfRangeMessage(this);
            return;
        }
        link.tcp.ipText = addressEdit->Text().toStdString();
        link.tcp.ipAddress = addressEdit->Address();
        if (portTyped) {
            link.tcp.tcpPort = tcpPortEdit->text().toInt();
        }
        link.serial.comName = portList->currentText().trimmed().toStdString();
        operations.Run({.text = ProgressText::kConnecting,
                        .work =
                            [this](OperationSteps& steps) {
                                steps.ShowProgress();
                                ConnectWorker();
                            },
                        // After an Escape the page went on before the connect ended; its
                        // button follows now.
                        .afterLock = [this] { SetCaptions(); }});
    }
    // After Escape the connect still writes the record; its end brings the captions.
    if (!operations.Running()) {
        SetCaptions();
    }
    SaveSettings(link);
}

// Worker thread, inside pageLock.
void CInformation::ConnectWorker() {
    ProcessorLink& link = *theLink;
    if (Connect(link) != 0) {
        return;
    }
    SleepMs(kConnectFailurePauseMs);
    const int language = link.language;
    QString text = UiText(TextKey::kCommConnectionFailed, language);
    if (link.transportKind == TransportKind::kSerial) {
        const QString reason = SerialFailureReason(link, language != 0);
        if (!reason.isEmpty()) {
            text += QLatin1Char('\n') + reason;
        }
    }
    ShowPageMessage(this, text);
}
