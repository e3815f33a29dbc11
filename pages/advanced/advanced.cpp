#include "advanced.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include "clock.h"
#include "codes.h"
#include "commands.h"
#include "common/page_buttons.h"
#include "dialog_units.h"
#include "fonts.h"
#include "modes.h"
#include "processor_link.h"
#include "round_button.h"

namespace {

// Closed height of a drop-down list; the resource height is that of its open list.
constexpr int kDropDownHeight = 12;
constexpr int kResolutionListSize = 12;

QString Caption(const char* chinese, const char* english) {
    return QString::fromUtf8(theLink->language != 0 ? chinese : english);
}

}  // namespace

CAdvanced::CAdvanced(QWidget* parent) : QDialog(parent), progress(this) {
    setFont(DialogFont());
    CreateControls();
    InitControls();
    SetCaptions();
}

void CAdvanced::CreateControls() {
    const DialogUnits units(font());
    setFixedSize(units.Size(255, 137));

    frame = new QGroupBox(this);
    units.Place(frame, 6, 5, 243, 126);

    resolutionLabel = new QLabel(this);
    units.Place(resolutionLabel, 13, 24, 58, 8);
    resolutionList = new QComboBox(this);
    resolutionList->setObjectName(QStringLiteral("resolutionList"));
    units.Place(resolutionList, 85, 23, 104, kDropDownHeight);
    appModeLabel = new QLabel(this);
    units.Place(appModeLabel, 13, 47, 58, 8);
    appModeList = new QComboBox(this);
    appModeList->setObjectName(QStringLiteral("appModeList"));
    units.Place(appModeList, 85, 46, 104, kDropDownHeight);
    setButton = CreatePageButton(style, this, QString());
    setButton->setObjectName(QStringLiteral("setButton"));
    units.Place(setButton, 198, 27, 42, 27);
    connect(setButton, &CRoundButton::clicked, this, &CAdvanced::OnSet);

    resetLabel = new QLabel(this);
    units.Place(resetLabel, 13, 73, 58, 8);
    resetButton = CreatePageButton(style, this, QString());
    resetButton->setObjectName(QStringLiteral("resetButton"));
    units.Place(resetButton, 85, 69, 104, 14);
    connect(resetButton, &CRoundButton::clicked, this, &CAdvanced::OnDeviceReset);

    out4Label = new QLabel(this);
    units.Place(out4Label, 13, 96, 58, 8);
    out4FollowRadio = new QRadioButton(this);
    out4FollowRadio->setObjectName(QStringLiteral("out4FollowRadio"));
    units.Place(out4FollowRadio, 83, 94, 72, 10);
    out4FixedRadio = new QRadioButton(QStringLiteral("1280x720@60HZ"), this);
    out4FixedRadio->setObjectName(QStringLiteral("out4FixedRadio"));
    units.Place(out4FixedRadio, 165, 94, 69, 10);
    auto* out4Group = new QButtonGroup(this);
    out4Group->addButton(out4FollowRadio);
    out4Group->addButton(out4FixedRadio);
    connect(out4FollowRadio, &QRadioButton::clicked, this, [this] { OnOut4Radio(0); });
    connect(out4FixedRadio, &QRadioButton::clicked, this, [this] { OnOut4Radio(1); });

    languageLabel = new QLabel(this);
    units.Place(languageLabel, 13, 113, 58, 8);
    chineseRadio = new QRadioButton(QStringLiteral("中文"), this);
    chineseRadio->setObjectName(QStringLiteral("chineseRadio"));
    units.Place(chineseRadio, 83, 111, 32, 10);
    englishRadio = new QRadioButton(QStringLiteral("English"), this);
    englishRadio->setObjectName(QStringLiteral("englishRadio"));
    units.Place(englishRadio, 165, 111, 38, 10);
    auto* languageGroup = new QButtonGroup(this);
    languageGroup->addButton(chineseRadio);
    languageGroup->addButton(englishRadio);
    connect(chineseRadio, &QRadioButton::clicked, this, [this] { OnLanguageRadio(1); });
    connect(englishRadio, &QRadioButton::clicked, this, [this] { OnLanguageRadio(0); });
}

void CAdvanced::InitControls() {
    const ProcessorLink& link = *theLink;
    pendingResolution = link.resolution;
    pendingAppMode = link.appMode;

    FillAppModeList();
    for (int position = 0; position < kResolutionListSize; ++position) {
        resolutionList->addItem(
            QString::fromLatin1(kResolutionTexts[ResolutionCodeFromListPosition(position)]));
    }
    resolutionList->setCurrentIndex(ListPositionFromResolutionCode(link.resolution));

    (link.language != 0 ? chineseRadio : englishRadio)->setChecked(true);
    (link.out4Mode == 0 ? out4FollowRadio : out4FixedRadio)->setChecked(true);
    out4FixedRadio->setEnabled(Out4FixedAllowed(link.appMode));

    connect(resolutionList, &QComboBox::currentIndexChanged, this, &CAdvanced::OnResolutionList);
    connect(appModeList, &QComboBox::currentIndexChanged, this, &CAdvanced::OnAppModeList);
}

// Refilled on every language change. The selection is the pending App. Mode, which is the
// record's until the operator picks another: the list must keep showing what Set will send.
void CAdvanced::FillAppModeList() {
    const QSignalBlocker blocker(appModeList);
    appModeList->clear();
    const char* const* texts = theLink->language != 0 ? kAppModeTextsZh : kAppModeTextsEn;
    for (int index = 0; index < kAppModeCount; ++index) {
        appModeList->insertItem(index, QString::fromUtf8(texts[index]));
    }
    appModeList->setCurrentIndex(
        pendingAppMode >= 0 && pendingAppMode < kAppModeCount ? pendingAppMode : -1);
}

void CAdvanced::SetCaptions() {
    setWindowTitle(Caption("高级", "Advanced"));
    resolutionLabel->setText(Caption("分辨率", "Resolution"));
    appModeLabel->setText(Caption("应用模式", "App. Mode"));
    resetLabel->setText(Caption("复位", "Device Reset"));
    resetButton->setText(Caption("复位", "Device Reset"));
    languageLabel->setText(Caption("语言", "Language"));
    out4Label->setText(Caption("OUT4分辨率", "OUT4Resolution"));
    setButton->setText(Caption("设置", "Setting"));
    out4FollowRadio->setText(Caption("使用输出分辨率", "Use out resolution"));
}

void CAdvanced::OnResolutionList(int position) {
    if (position < 0) {
        return;
    }
    pendingResolution = ResolutionCodeFromListPosition(position);
    pendingAction = kSetResolutionAndMode;
}

void CAdvanced::OnAppModeList(int position) {
    if (position < 0) {
        return;
    }
    pendingAppMode = position;
    pendingAction = kSetResolutionAndMode;
}

void CAdvanced::OnSet() {
    // Compare with the record only once a worker that Escape left running has ended.
    worker.Wait();
    setButton->update();
    ProcessorLink& link = *theLink;
    if (pendingResolution == link.resolution && pendingAppMode == link.appMode) {
        return;
    }
    link.resolution = pendingResolution;
    link.appMode = pendingAppMode;
    link.out4Mode = 0;
    out4FollowRadio->setChecked(true);
    out4FixedRadio->setEnabled(Out4FixedAllowed(link.appMode));
    pendingAction = kSetResolutionAndMode;
    worker.Run(
        progress, 2, [this] { RunPendingAction(); }, FixedWaitMs(kCmdSetResolutionAndMode));
}

void CAdvanced::OnDeviceReset() {
    resetButton->update();
    pendingAction = kResetDevice;
    worker.Run(
        progress, 5, [this] { RunPendingAction(); }, FixedWaitMs(kCmdResetDevice));
}

// Worker thread, inside pageLock. Nothing is read back: the record keeps what Set stored until
// the next read-back.
void CAdvanced::RunPendingAction() {
    ProcessorLink& link = *theLink;
    if (pendingAction == kSetResolutionAndMode) {
        SetResolutionAndMode(link, link.resolution, link.appMode);
        SleepMs(FixedWaitMs(kCmdSetResolutionAndMode));
    } else if (pendingAction == kResetDevice) {
        ResetDevice(link);
        SleepMs(FixedWaitMs(kCmdResetDevice));
    }
}

// The language and output-4 commands go out between operations, never beside a worker's frames.
void CAdvanced::OnLanguageRadio(int chinese) {
    worker.Wait();
    ProcessorLink& link = *theLink;
    SetLanguage(link, chinese);
    link.language = chinese;
    SaveLanguage(link);
    SetCaptions();
    FillAppModeList();
}

void CAdvanced::OnOut4Radio(int mode) {
    worker.Wait();
    SetOut4Resolution(*theLink, mode);
}
