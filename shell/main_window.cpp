#include "main_window.h"

#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <cstdio>

#include "advanced/advanced.h"
#include "artwork.h"
#include "clickable_picture.h"
#include "clock.h"
#include "colour/others.h"
#include "communication/information.h"
#include "connect.h"
#include "dialog_units.h"
#include "fonts.h"
#include "message_box.h"
#include "modes.h"
#include "processor_link.h"
#include "readback.h"
#include "switcher/size_set.h"
#include "theme_colours.h"

namespace {

constexpr int kConnectFailurePauseMs = 1000;

struct LabelPlace {
    int control;
    int x, y, width, height;
};

// Dialog 102, 231 x 206 dialog units.
constexpr int kWidthDu = 231;
constexpr int kHeightDu = 206;
constexpr LabelPlace kLabelPlaces[4] = {
    {1127, 7, 85, 89, 10},
    {1128, 136, 85, 89, 10},
    {1129, 0, 194, 105, 10},
    {1130, 136, 194, 89, 10},
};

QString Pick(bool chinese, const char* zh, const char* en) {
    return QString::fromUtf8(chinese ? zh : en);
}

}  // namespace

CCVUZ460Dlg::CCVUZ460Dlg(QWidget* parent, const std::string& settingsPath)
    : QDialog(parent), progress(this) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    icon = ProgramIcon();
    setWindowIcon(icon);

    theLink = CreateProcessorLink(settingsPath);

    CreateControls();
    // Placed now where it will appear, so that the automatic connect's progress dialog and
    // failure message, which come before it is shown, are centred on the screen as it will be.
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    connectButton->SetButtonFont(RoundButtonFont());
    connectButton->SetRoundButtonStyle(&roundButtonStyle);

    if (theLink->autoConnect != 0) {
        worker.Run(progress, 1, [this] { ConnectWorker(); });
    }

    // Chosen once, from the language a successful connect may just have brought.
    labelFont = LabelFont(theLink->language);
    labelBrush = QBrush(QColor(theme::kButtonFaceRgb));
    for (QLabel* label : labels) {
        label->setFont(labelFont);
        QPalette palette = label->palette();
        palette.setBrush(QPalette::Window, labelBrush);
        label->setPalette(palette);
        label->setAutoFillBackground(true);
    }
    SetCaptions();
}

void CCVUZ460Dlg::CreateControls() {
    setFont(DialogFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(theme::kButtonFaceRgb));
    setPalette(palette);
    const DialogUnits units(font());
    setFixedSize(units.Size(kWidthDu, kHeightDu));

    communicationPicture = new ClickablePicture(PicturePixmap(Picture::kCommunication), this);
    controlPicture = new ClickablePicture(PicturePixmap(Picture::kControl), this);
    colourPicture = new ClickablePicture(PicturePixmap(Picture::kColour), this);
    advancedPicture = new ClickablePicture(PicturePixmap(Picture::kAdvanced), this);
    units.Place(communicationPicture, 7, 6, 90, 79);
    units.Place(controlPicture, 136, 6, 89, 78);
    units.Place(colourPicture, 7, 116, 89, 78);
    units.Place(advancedPicture, 136, 116, 89, 78);
    communicationPicture->setObjectName(QStringLiteral("picture1106"));
    controlPicture->setObjectName(QStringLiteral("picture1107"));
    colourPicture->setObjectName(QStringLiteral("picture1108"));
    advancedPicture->setObjectName(QStringLiteral("picture1109"));
    connect(communicationPicture, &ClickablePicture::clicked, this, &CCVUZ460Dlg::OnCommunication);
    connect(controlPicture, &ClickablePicture::clicked, this, &CCVUZ460Dlg::OnControl);
    connect(colourPicture, &ClickablePicture::clicked, this, &CCVUZ460Dlg::OnColour);
    connect(advancedPicture, &ClickablePicture::clicked, this, &CCVUZ460Dlg::OnAdvanced);

    for (int i = 0; i < 4; ++i) {
        const LabelPlace& place = kLabelPlaces[i];
        labels[i] = new QLabel(this);
        labels[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        labels[i]->setObjectName(QStringLiteral("label%1").arg(place.control));
        units.Place(labels[i], place.x, place.y, place.width, place.height);
    }

    connectButton = new CRoundButton(nullptr, this);
    connectButton->setObjectName(QStringLiteral("button1000"));
    units.Place(connectButton, 96, 85, 41, 32);
    connect(connectButton, &QAbstractButton::clicked, this, &CCVUZ460Dlg::OnConnectButton);
}

void CCVUZ460Dlg::SetCaptions() {
    const bool chinese = theLink->language != 0;
    setWindowTitle(Pick(chinese, "VUZ460控制软件(V1.08)", "VUZ460 Control Software(V1.08)"));
    labels[0]->setText(Pick(chinese, "[通讯]", "[Communication]"));
    labels[1]->setText(Pick(chinese, "[控制]", "[Control]"));
    labels[2]->setText(Pick(chinese, "[图像画质 & 边框]", "[Color & Brightness & Border, etc.]"));
    labels[3]->setText(Pick(chinese, "[高级]", "[Advanced]"));
    connectButton->setText(theLink->connected == 1 ? Pick(chinese, "断开连接", "Disconnect")
                                                   : Pick(chinese, "连接", "Connect"));
}

// On the worker, inside pageLock; the progress dialog closes when it returns.
void CCVUZ460Dlg::ConnectWorker() {
    if (Connect(*theLink) == 0) {
        SleepMs(kConnectFailurePauseMs);
        const bool chinese = theLink->language != 0;
        ShowMessage(this,
                    Pick(chinese, "连接设备失败,请检测通讯",
                         "Connect device failed,please check the communication"),
                    chinese, Pick(chinese, "系统消息", "System information"));
    }
    // Escape may have closed the dialog before the outcome was known.
    worker.PostToUi([this] { SetCaptions(); });
}

void CCVUZ460Dlg::OnConnectButton() {
    // Decide on the outcome of a connect that Escape left running, not on a guess.
    worker.Wait();
    connectButton->update();
    if (theLink->connected == 1) {
        theLink->connected = 0;
        CloseTransport(*theLink);
    } else {
        worker.Run(progress, 1, [this] { ConnectWorker(); });
    }
    SetCaptions();
}

void CCVUZ460Dlg::OnCommunication() {
    worker.Wait();
    {
        CInformation page(this);
        page.exec();
    }
    SaveSettings(*theLink);
    SetCaptions();
}

bool CCVUZ460Dlg::RefuseWhileDisconnected() {
    worker.Wait();
    if (theLink->connected != 0) {
        return false;
    }
    const bool chinese = theLink->language != 0;
    ShowMessage(this, OpenCommFirstText(chinese), chinese);
    return true;
}

void CCVUZ460Dlg::OnControl() {
    if (RefuseWhileDisconnected()) {
        return;
    }
    readbackResult = 0;
    worker.Run(progress, 11, [this] { readbackResult = FullReadback(*theLink); });
    if (worker.Running()) {
        // Escape ended the wait: the operator gave up on this read-back.
        return;
    }
    if (readbackResult == 0) {
        const bool chinese = theLink->language != 0;
        ShowMessage(this, Pick(chinese, "未能获取到数据", "Can't get device data"), chinese);
        return;
    }
    OpenControlPage();
}

void CCVUZ460Dlg::OpenControlPage() {
    if (IsSwitcherMode(theLink->appMode)) {
        CSizeSet page(this);
        page.exec();
    } else {
        // The mosaic and multi-image pages are not part of the program yet.
        std::printf("App. Mode index %d has no control page\n", theLink->appMode);
    }
}

void CCVUZ460Dlg::OnColour() {
    if (RefuseWhileDisconnected()) {
        return;
    }
    COthers page(this);
    page.exec();
}

void CCVUZ460Dlg::OnAdvanced() {
    if (RefuseWhileDisconnected()) {
        return;
    }
    {
        CAdvanced page(this);
        page.exec();
    }
    SetCaptions();
}
