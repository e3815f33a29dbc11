/*
 * Runs the page for resolution, application mode, device reset, output 4 and language. List picks
 * are only noted in the pending fields; Set copies them into the shared record theLink and sends
 * them from there, while the radio buttons send at once. Commands go through operations.Run, whose
 * work part runs on a worker thread and whose afterLock part brings the page up to date once the
 * work is done. After a reset the record is read back and the page filled from it again.
 */
#include "advanced.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <memory>

#include "clock.h"
#include "codes.h"
#include "commands.h"
#include "common/accessible_names.h"
#include "common/busy_check.h"
#include "common/page_buttons.h"
#include "common/radio_tab_stops.h"
#include "dialog_units.h"
#include "fonts.h"
#include "message_box.h"
#include "modes.h"
#include "processor_link.h"
#include "readback.h"
#include "record_language.h"
#include "round_button.h"

namespace {

// Closed height of a drop-down list; the resource height is that of its open list.
constexpr int kDropDownHeight = 12;
// A list position is not a resolution code: ResolutionCodeFromListPosition and
// ListPositionFromResolutionCode translate between the two and must agree for all these positions.
constexpr int kResolutionListSize = 12;
// The page of 137 units with the setup file group beneath it.
constexpr int kPageHeightDu = 177;

}  // namespace

// The order matters: InitControls and SetCaptions use the widgets and the layout table that
// CreateControls makes.
CAdvanced::CAdvanced(QWidget* parent) : QDialog(parent), operations(this) {
    setFont(DialogFont());
    CreateControls();
    InitControls();
    SetCaptions();
    TabToCheckedRadios(this);
}

void CAdvanced::CreateControls() {
    const DialogUnits units(font());
    setFixedSize(units.Size(255, kPageHeightDu));

    frame = new QGroupBox(this);
    resolutionLabel = new QLabel(this);
    resolutionList = new QComboBox(this);
    resolutionList->setObjectName(QStringLiteral("resolutionList"));
    appModeLabel = new QLabel(this);
    appModeList = new QComboBox(this);
    appModeList->setObjectName(QStringLiteral("appModeList"));
    setButton = CreatePageButton(style, this, QString());
    setButton->setObjectName(QStringLiteral("setButton"));
    connect(setButton, &CRoundButton::clicked, this, &CAdvanced::OnSet);

    resetLabel = new QLabel(this);
    resetButton = CreatePageButton(style, this, QString());
    resetButton->setObjectName(QStringLiteral("resetButton"));
    connect(resetButton, &CRoundButton::clicked, this, &CAdvanced::OnDeviceReset);

    out4Label = new QLabel(this);
    out4FollowRadio = new QRadioButton(this);
    out4FollowRadio->setObjectName(QStringLiteral("out4FollowRadio"));
    out4FixedRadio = new QRadioButton(QStringLiteral("1280x720@60HZ"), this);
    out4FixedRadio->setObjectName(QStringLiteral("out4FixedRadio"));
    // Radio buttons with the same parent exclude one another by default. Without a group for each
    // pair, choosing a language would clear the output 4 choice.
    auto* out4Group = new QButtonGroup(this);
    out4Group->addButton(out4FollowRadio);
    out4Group->addButton(out4FixedRadio);
    // The clicked signal comes from the operator's click and not from setChecked, so showing the
    // record's state sends no command.
    connect(out4FollowRadio, &QRadioButton::clicked, this, [this] { OnOut4Radio(0); });
    connect(out4FixedRadio, &QRadioButton::clicked, this, [this] { OnOut4Radio(1); });

    languageLabel = new QLabel(this);
    chineseRadio = new QRadioButton(QStringLiteral("中文"), this);
    chineseRadio->setObjectName(QStringLiteral("chineseRadio"));
    englishRadio = new QRadioButton(QStringLiteral("English"), this);
    englishRadio->setObjectName(QStringLiteral("englishRadio"));
    auto* languageGroup = new QButtonGroup(this);
    languageGroup->addButton(chineseRadio);
    languageGroup->addButton(englishRadio);
    connect(chineseRadio, &QRadioButton::clicked, this, [this] { OnLanguageRadio(1); });
    connect(englishRadio, &QRadioButton::clicked, this, [this] { OnLanguageRadio(0); });

    // Positions and sizes are in dialog units, which Place converts for the page's font. Entries
    // with a text key get their caption in SetCaptions; the others, such as the two language
    // names, keep the text they were built with.
    layout = {
        {frame, {6, 5, 243, 126}},
        {resolutionLabel, {13, 24, 58, 8}, TextKey::kAdvResolution},
        {resolutionList, {85, 23, 104, kDropDownHeight}},
        {appModeLabel, {13, 47, 58, 8}, TextKey::kAdvAppMode},
        {appModeList, {85, 46, 104, kDropDownHeight}},
        {setButton, {198, 27, 42, 27}, TextKey::kAdvSetting},
        {resetLabel, {13, 73, 58, 8}, TextKey::kAdvDeviceReset},
        {resetButton, {85, 69, 104, 14}, TextKey::kAdvDeviceReset},
        {out4Label, {13, 96, 58, 8}, TextKey::kAdvOut4Resolution},
        {out4FollowRadio, {83, 94, 72, 10}, TextKey::kAdvUseOutResolution},
        {out4FixedRadio, {165, 94, 69, 10}},
        {languageLabel, {13, 113, 58, 8}, TextKey::kAdvLanguage},
        {chineseRadio, {83, 111, 32, 10}},
        {englishRadio, {165, 111, 38, 10}},
    };
    CreateSetupFileGroup();
    layout.Place(units);
    NameByCaptions(resolutionList, {resolutionLabel});
    NameByCaptions(appModeList, {appModeLabel});
}

void CAdvanced::InitControls() {
    const ProcessorLink& link = *theLink;
    pendingResolution = link.resolution;
    pendingAppMode = link.appMode;

    // Needs pendingAppMode, set just above, to select the right entry.
    FillAppModeList();
    for (int position = 0; position < kResolutionListSize; ++position) {
        resolutionList->addItem(
            QString::fromLatin1(kResolutionTexts[ResolutionCodeFromListPosition(position)]));
    }
    resolutionList->setCurrentIndex(ListPositionFromResolutionCode(link.resolution));

    (link.language != 0 ? chineseRadio : englishRadio)->setChecked(true);
    (link.out4Mode == 0 ? out4FollowRadio : out4FixedRadio)->setChecked(true);
    out4FixedRadio->setEnabled(Out4FixedAllowed(link.appMode));

    // Connected only after the lists are filled: the first item added to an empty list becomes
    // current, and the handler would take that for the operator's pick.
    connect(resolutionList, &QComboBox::currentIndexChanged, this, &CAdvanced::OnResolutionList);
    connect(appModeList, &QComboBox::currentIndexChanged, this, &CAdvanced::OnAppModeList);
}

// Refilled on every language change. The selection is the pending App. Mode, which is the
// record's until the operator picks another: the list must keep showing what Set will send.
void CAdvanced::FillAppModeList() {
    // Refilling moves the current index, first to -1 and then to 0 with the first entry.
    // Unblocked, OnAppModeList would overwrite pendingAppMode with 0, and the selection below
    // would show the wrong mode.
    const QSignalBlocker blocker(appModeList);
    appModeList->clear();
    for (int index = 0; index < kAppModeCount; ++index) {
        // Relies on the mode texts having consecutive keys: index 2 takes the second key after
        // kAppMode1.
        appModeList->insertItem(
            index, UiText(static_cast<TextKey>(static_cast<int>(TextKey::kAppMode1) + index)));
    }
    // A mode outside the list selects nothing, so the page does not show a mode that the record
    // does not hold.
    appModeList->setCurrentIndex(
        pendingAppMode >= 0 && pendingAppMode < kAppModeCount ? pendingAppMode : -1);
}

void CAdvanced::SetCaptions() {
    setWindowTitle(UiText(TextKey::kAdvTitle));
    layout.SetCaptions();
    RenewAccessibleNames(this);
}

void CAdvanced::OnResolutionList(int position) {
    // Qt reports -1 when nothing is selected; that is no pick and must not reach the pending
    // value.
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
    // Here the list position is the mode number itself and needs no translation, unlike the
    // resolution's.
    pendingAppMode = position;
    pendingAction = kSetResolutionAndMode;
}

void CAdvanced::OnSet() {
    setButton->update();
    // Compared with the record once a worker that Escape left running has ended.
    operations.WaitForWorker();
    // Picking another entry and then going back to the first leaves both values equal to the
    // record, so nothing is sent.
    if (pendingResolution == theLink->resolution && pendingAppMode == theLink->appMode) {
        return;
    }
    if (!LinkOpen(operations, this)) {
        return;
    }
    operations.Run({.text = ProgressText::kChangingResolution,
                    .waitMs = FixedWaitMs(kCmdSetResolutionAndMode),
                    .work = [this](OperationSteps& steps) {
                        ProcessorLink& link = *theLink;
                        // The record is changed before sending because SendPendingAction takes the
                        // values from it, not from the pending fields.
                        link.resolution = pendingResolution;
                        link.appMode = pendingAppMode;
                        // Each Set puts output 4 back to following the main resolution in the
                        // record, and the radio buttons are moved to match.
                        link.out4Mode = 0;
                        // Widgets may be touched only on the UI thread, and this code runs on the
                        // worker.
                        steps.OnUi([this] {
                            out4FollowRadio->setChecked(true);
                            out4FixedRadio->setEnabled(Out4FixedAllowed(theLink->appMode));
                        });
                        // An earlier reset leaves kResetDevice in this field, so the action is
                        // named again before SendPendingAction chooses by it.
                        pendingAction = kSetResolutionAndMode;
                        SendPendingAction(steps);
                    }});
}

void CAdvanced::OnDeviceReset() {
    resetButton->update();
    // Checked before the question, so that the operator is not asked to confirm a reset that
    // cannot be sent.
    if (!LinkOpen(operations, this)) {
        return;
    }
    // One click must not wipe a show's settings: the operator confirms first.
    if (!AskToConfirm(this, TextKey::kConfirmDeviceReset)) {
        return;
    }
    // After the wait the processor holds its defaults: the page reads and shows them, so that
    // it never offers the settings the reset wiped as the current ones.
    operations.Run({.text = ProgressText::kInitSystem,
                    .waitMs = FixedWaitMs(kCmdResetDevice),
                    .work =
                        [this](OperationSteps& steps) {
                            pendingAction = kResetDevice;
                            SendPendingAction(steps);
                            // Must come after SendPendingAction, which returns only when the wait
                            // is over.
                            if (FullReadback(*theLink) == 0) {
                                // The message is handed over as a function because a box must not
                                // be opened from the worker thread.
                                steps.Refuse([this] { ShowNoAnswerMessage(this); });
                            }
                        },
                    .afterLock = [this] { ShowRecord(); }});
}

// Drops picks that were not yet Set. The pending fields are renewed first, since FillAppModeList
// selects by pendingAppMode and would otherwise show the old pick.
void CAdvanced::ShowRecord() {
    const ProcessorLink& link = *theLink;
    pendingResolution = link.resolution;
    pendingAppMode = link.appMode;
    {
        // Without the blocker this selection would run OnResolutionList and note a Set action that
        // nobody asked for.
        const QSignalBlocker blocker(resolutionList);
        resolutionList->setCurrentIndex(ListPositionFromResolutionCode(link.resolution));
    }
    FillAppModeList();
    (link.language != 0 ? chineseRadio : englishRadio)->setChecked(true);
    (link.out4Mode == 0 ? out4FollowRadio : out4FixedRadio)->setChecked(true);
    out4FixedRadio->setEnabled(Out4FixedAllowed(link.appMode));
    SetCaptions();
}

// Worker thread, inside pageLock. Nothing is read back: the record keeps what Set stored until
// the next read-back.
void CAdvanced::SendPendingAction(OperationSteps& steps) {
    steps.ShowProgress();
    ProcessorLink& link = *theLink;
    // Callers set pendingAction first and, for a Set, the record too. Both branches send from the
    // worker, and the wait below follows either one.
    if (pendingAction == kSetResolutionAndMode) {
        SetResolutionAndMode(link, link.resolution, link.appMode);
    } else if (pendingAction == kResetDevice) {
        ResetDevice(link);
    }
    steps.Wait();
}

// The language and output-4 commands are plain operations: after any worker that Escape left
// running, never beside its frames.
void CAdvanced::OnLanguageRadio(int chinese) {
    // The click has already moved the radio button, so when nothing can be sent it is put back to
    // the record's language.
    if (!LinkOpen(operations, this)) {
        (theLink->language != 0 ? chineseRadio : englishRadio)->setChecked(true);
        return;
    }
    operations.Run({.work =
                        [chinese](OperationSteps&) {
                            ProcessorLink& link = *theLink;
                            SetLanguage(link, chinese);
                            link.language = chinese;
                        },
                    .afterLock =
                        [this] {
                            // Runs after the work has stored the new language, which SaveLanguage
                            // takes from the record. The mode names are list entries rather than
                            // captions, so SetCaptions does not renew them and the list is filled
                            // again.
                            SaveLanguage(*theLink);
                            SetCaptions();
                            FillAppModeList();
                        }});
}

// Takes 0 for following the output resolution and 1 for the fixed 1280x720@60HZ. As with the
// language, a click that cannot be sent is undone from the record.
void CAdvanced::OnOut4Radio(int mode) {
    if (!LinkOpen(operations, this)) {
        (theLink->out4Mode == 0 ? out4FollowRadio : out4FixedRadio)->setChecked(true);
        return;
    }
    operations.Run({.work = [mode](OperationSteps&) { SetOut4Resolution(*theLink, mode); }});
}
