#include "main_window.h"

#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "advanced/advanced.h"
#include "artwork.h"
#include "clickable_picture.h"
#include "clock.h"
#include "colour/colour_page.h"
#include "communication/communication_page.h"
#include "communication/connect_failure.h"
#include "connect.h"
#include "dialog_units.h"
#include "fonts.h"
#include "message_box.h"
#include "modes.h"
#include "mosaic/mosaic.h"
#include "multi_image/multi_image_page.h"
#include "processor_link.h"
#include "readback.h"
#include "record_language.h"
#include "switcher/switcher_page.h"
#include "theme_colours.h"

namespace {

// A failed connect's message follows after this pause, as the processor's software had it.
constexpr int kConnectFailurePauseMs = 1000;

// The window in dialog units.
constexpr int kWidthDu = 231;
constexpr int kHeightDu = 206;

struct PicturePlace {
    Picture picture;
    const char* objectName;  // tests find the pictures by these names
    QRect rect;              // dialog units
};

// The four pictures, and beneath each its caption, in the same order.
const PicturePlace kPicturePlaces[4] = {
    {Picture::kCommunication, "communicationPicture", {7, 6, 90, 79}},
    {Picture::kControl, "controlPicture", {136, 6, 89, 78}},
    {Picture::kColour, "colourPicture", {7, 116, 89, 78}},
    {Picture::kAdvanced, "advancedPicture", {136, 116, 89, 78}},
};

struct LabelPlace {
    const char* objectName;
    QRect rect;
    TextKey text;
};

const LabelPlace kLabelPlaces[4] = {
    {"communicationLabel", {7, 85, 89, 10}, TextKey::kMainCommunication},
    {"controlLabel", {136, 85, 89, 10}, TextKey::kMainControl},
    {"colourLabel", {0, 194, 105, 10}, TextKey::kMainColour},
    {"advancedLabel", {136, 194, 89, 10}, TextKey::kMainAdvanced},
};

constexpr QRect kConnectButtonRect{96, 85, 41, 32};
constexpr TextKey kConnectCaptions[] = {TextKey::kConnect, TextKey::kDisconnect};
// Clear space beside a label's text and between any control and the window's edge.
constexpr int kTextMarginDu = 1;
constexpr int kEdgeMarginDu = 2;

// Every caption FitTexts measures, in the fonts it measures them in: the labels' in both
// label fonts (the language may change before the font is chosen), the button's in its font.
std::vector<TextWidthsAhead::Texts> CaptionTexts() {
    std::vector<QString> labelTexts;
    for (const LabelPlace& place : kLabelPlaces) {
        for (int language : {0, 1}) {
            labelTexts.push_back(UiText(place.text, language));
        }
    }
    std::vector<QString> buttonTexts;
    for (TextKey caption : kConnectCaptions) {
        for (int language : {0, 1}) {
            buttonTexts.push_back(UiText(caption, language));
        }
    }
    return {{&VerdanaFont, labelTexts}, {&DialogFont, labelTexts}, {&RoundButtonFont, buttonTexts}};
}

// A picture's accessible name: its caption without the square brackets, which only frame it.
QString PictureName(const QString& caption) {
    QString name = caption.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) {
        name = name.mid(1, name.size() - 2).trimmed();
    }
    return name;
}

}  // namespace

CCVUZ460Dlg::CCVUZ460Dlg(QWidget* parent, const std::string& settingsPath)
    : QDialog(parent),
      artwork(std::make_unique<Artwork>()),
      captionWidths(CaptionTexts()),
      operations(this) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    icon = artwork->ProgramIcon();
    setWindowIcon(icon);

    theLink = CreateProcessorLink(settingsPath);

    CreateControls();
    // Placed now where it will appear, so that the automatic connect's progress dialog and
    // failure message, which come before it is shown, are centred on the screen as it will be.
    CentreOnScreen();
    connectButton->SetButtonFont(RoundButtonFont());
    connectButton->SetRoundButtonStyle(&roundButtonStyle);

    // A connect that Escape leaves running still writes the record when the window appears:
    // until it ends, the window shows what the record held before it started.
    int language = theLink->language;
    if (theLink->autoConnect != 0) {
        RunConnect();
        if (!operations.Running()) {
            language = theLink->language;
        }
    }

    // Chosen once, from the language a successful connect may just have brought.
    labelFont = LabelFont(language);
    labelBrush = QBrush(QColor(theme::kButtonFaceRgb));
    for (QLabel* label : labels) {
        label->setFont(labelFont);
        QPalette palette = label->palette();
        palette.setBrush(QPalette::Window, labelBrush);
        label->setPalette(palette);
        label->setAutoFillBackground(true);
    }
    FitTexts();
    if (operations.Running()) {
        SetCaptions(language, false);
    } else {
        SetCaptions();
    }
    artwork.reset();
}

// Labels and the Connect button grow about their centres until their texts in either language
// fit the fonts in use; where that would cross the window's edge, the window grows and the
// layout moves with it.
void CCVUZ460Dlg::FitTexts() {
    const DialogUnits units(font());
    std::vector<std::pair<QWidget*, QRect>> places;
    for (int i = 0; i < 4; ++i) {
        const TextKey text = kLabelPlaces[i].text;
        const int needed = std::max(captionWidths.HorizontalAdvance(labelFont, UiText(text, 1)),
                                    captionWidths.HorizontalAdvance(labelFont, UiText(text, 0))) +
                           2 * units.X(kTextMarginDu);
        places.emplace_back(labels[i], labels[i]->geometry());
        QRect& rect = places.back().second;
        if (needed > rect.width()) {
            rect.adjust(-(needed - rect.width()) / 2, 0, 0, 0);
            rect.setWidth(needed);
        }
    }
    {
        QRect rect = connectButton->geometry();
        const int ring = rect.width() - connectButton->CaptionArea(rect.size()).width();
        int needed = 0;
        for (TextKey caption : kConnectCaptions) {
            for (int language : {0, 1}) {
                needed =
                    std::max(needed, captionWidths.HorizontalAdvance(connectButton->ButtonFont(),
                                                                     UiText(caption, language)) +
                                         ring);
            }
        }
        if (needed > rect.width()) {
            rect.adjust(-(needed - rect.width()) / 2, 0, 0, 0);
            rect.setWidth(needed);
        }
        places.emplace_back(connectButton, rect);
    }
    const int edge = units.X(kEdgeMarginDu);
    const int width = units.X(kWidthDu);
    int left = 0;
    int right = 0;
    for (const auto& [widget, rect] : places) {
        if (rect != widget->geometry()) {
            left = std::max(left, edge - rect.left());
            right = std::max(right, rect.right() + 1 + edge - width);
        }
    }
    for (const auto& [widget, rect] : places) {
        widget->setGeometry(rect);
    }
    if (left > 0 || right > 0) {
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow()) {
                child->move(child->pos() + QPoint(left, 0));
            }
        }
        setFixedSize(width + left + right, height());
    }
    CentreOnScreen();
}

void CCVUZ460Dlg::CentreOnScreen() {
    if (const QScreen* screen = this->screen()) {
        // move() places the frame; the client area sits inside it.
        const QPoint frame = geometry().topLeft() - pos();
        move(screen->availableGeometry().center() - rect().center() - frame);
    }
}

void CCVUZ460Dlg::CreateControls() {
    setFont(DialogFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(theme::kButtonFaceRgb));
    setPalette(palette);
    const DialogUnits units(font());
    setFixedSize(units.Size(kWidthDu, kHeightDu));

    ClickablePicture** pictures[4] = {&communicationPicture, &controlPicture, &colourPicture,
                                      &advancedPicture};
    void (CCVUZ460Dlg::*const handlers[4])() = {&CCVUZ460Dlg::OnCommunication,
                                                &CCVUZ460Dlg::OnControl, &CCVUZ460Dlg::OnColour,
                                                &CCVUZ460Dlg::OnAdvanced};
    for (int i = 0; i < 4; ++i) {
        const PicturePlace& place = kPicturePlaces[i];
        auto* picture = new ClickablePicture(artwork->PicturePixmap(place.picture), this);
        picture->setObjectName(QString::fromLatin1(place.objectName));
        units.Place(picture, place.rect);
        connect(picture, &ClickablePicture::clicked, this, handlers[i]);
        *pictures[i] = picture;
    }

    for (int i = 0; i < 4; ++i) {
        const LabelPlace& place = kLabelPlaces[i];
        labels[i] = new QLabel(this);
        labels[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        labels[i]->setObjectName(QString::fromLatin1(place.objectName));
        units.Place(labels[i], place.rect);
    }

    connectButton = new CRoundButton(nullptr, this);
    connectButton->setObjectName(QStringLiteral("connectButton"));
    units.Place(connectButton, kConnectButtonRect);
    connect(connectButton, &QAbstractButton::clicked, this, &CCVUZ460Dlg::OnConnectButton);
}

void CCVUZ460Dlg::SetCaptions() {
    SetCaptions(theLink->language, theLink->connected == 1);
}

void CCVUZ460Dlg::SetCaptions(int language, bool connected) {
    setWindowTitle(UiText(TextKey::kMainTitle, language));
    ClickablePicture* const pictures[4] = {communicationPicture, controlPicture, colourPicture,
                                           advancedPicture};
    for (int i = 0; i < 4; ++i) {
        labels[i]->setText(UiText(kLabelPlaces[i].text, language));
        pictures[i]->setAccessibleName(PictureName(labels[i]->text()));
    }
    connectButton->setText(UiText(connected ? TextKey::kDisconnect : TextKey::kConnect, language));
}

void CCVUZ460Dlg::RunConnect() {
    operations.Run({.text = ProgressText::kConnecting,
                    .work =
                        [this](OperationSteps& steps) {
                            steps.ShowProgress();
                            ConnectWorker();
                        },
                    // Escape may have closed the dialog before the outcome was known.
                    .afterLock = [this] { SetCaptions(); }});
}

// On the worker, inside pageLock; the progress dialog closes when it returns.
void CCVUZ460Dlg::ConnectWorker() {
    if (Connect(*theLink) == 0) {
        SleepMs(kConnectFailurePauseMs);
        // The same reason as the Communication page gives, so that a refused port (the
        // dialout group, most often) is mended without opening that page first.
        const int language = UiChinese() ? 1 : 0;
        QString text = UiText(TextKey::kConnectDeviceFailed, language);
        if (theLink->transportKind == TransportKind::kSerial) {
            if (const QString reason = SerialFailureReason(*theLink, language != 0);
                !reason.isEmpty()) {
                text += QLatin1Char('\n') + reason;
            }
        }
        ShowMessage(this, text, language != 0, UiText(TextKey::kTitleSystemMessage, language));
    }
}

void CCVUZ460Dlg::OnConnectButton() {
    // Decide on the outcome of a connect that Escape left running, not on a guess: its
    // worker holds the operator's input, but not a screen reader's press.
    operations.WaitForWorker();
    connectButton->update();
    if (theLink->connected == 1) {
        theLink->connected = 0;
        CloseTransport(*theLink);
    } else {
        RunConnect();
        if (operations.Running()) {
            // Escape: the captions follow when the connect has ended.
            return;
        }
    }
    SetCaptions();
}

void CCVUZ460Dlg::OnCommunication() {
    operations.WaitForWorker();
    {
        CInformation page(this);
        page.exec();
    }
    SaveSettings(*theLink);
    SetCaptions();
}

bool CCVUZ460Dlg::RefuseWhileDisconnected() {
    operations.WaitForWorker();
    if (theLink->connected != 0) {
        return false;
    }
    ShowMessage(this, TextKey::kOpenCommFirst);
    return true;
}

void CCVUZ460Dlg::OnControl() {
    if (RefuseWhileDisconnected()) {
        return;
    }
    readbackResult = 0;
    switcherVersion.reset();
    operations.Run({.text = ProgressText::kGettingData, .work = [this](OperationSteps& steps) {
                        steps.ShowProgress();
                        readbackResult = FullReadback(*theLink);
                        // The Switcher page's version read waits a second; behind this dialog
                        // rather than with nothing on the screen before the page appears.
                        if (readbackResult != 0 && IsSwitcherMode(theLink->appMode)) {
                            switcherVersion = VersionRead(*theLink);
                        }
                    }});
    if (operations.Running()) {
        // Escape ended the wait: the operator gave up on this read-back.
        return;
    }
    if (readbackResult == 0) {
        // A read-back that lost the link says so; the button offers Connect again.
        ShowMessage(this,
                    theLink->connected == 0 ? TextKey::kOpenCommFirst : TextKey::kNoDeviceData);
        SetCaptions();
        return;
    }
    OpenControlPage();
    // The page may have found the link gone.
    SetCaptions();
}

void CCVUZ460Dlg::OpenControlPage() {
    const int appMode = theLink->appMode;
    if (IsSwitcherMode(appMode)) {
        CSizeSet page(this, switcherVersion);
        page.exec();
    } else if (IsMosaicMode(appMode)) {
        Mosaic page(this);
        page.exec();
    } else if (IsMultiImageMode(appMode)) {
        COverlap page(this);
        page.exec();
    } else {
        // A read-back that names no known App. Mode opens nothing.
        std::printf("App. Mode index %d has no control page\n", appMode);
    }
}

void CCVUZ460Dlg::OnColour() {
    if (RefuseWhileDisconnected()) {
        return;
    }
    {
        COthers page(this);
        page.exec();
    }
    SetCaptions();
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
