// The Advanced page's setup file group: save the processor's configuration to a file, and
// load one back, seeing what differs before anything is sent.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "advanced.h"
#include "background_operation.h"
#include "clock.h"
#include "codes.h"
#include "common/accessible_names.h"
#include "common/page_buttons.h"
#include "message_box.h"
#include "modes.h"
#include "processor_link.h"
#include "readback.h"
#include "record_language.h"
#include "setup_diff.h"
#include "setup_difference_dialog.h"
#include "setup_file.h"
#include "setup_read.h"
#include "setup_restore.h"

namespace {

// The waits of a setup operation, each counted down on the page's progress dialog. Worker.
class ProgressPacing : public SetupPacing {
public:
    // The pacing lives on the worker's stack for one read or restore, and borrows the page's
    // progress object rather than owning it.
    explicit ProgressPacing(CProgress& progress) : progress(progress) {}
    bool Wait(int ms) override {
        // A countdown run out shows a busy bar until the next wait begins.
        if (ms > 0) {
            // The countdown is started before the sleep so that it runs beside it: Wait(500)
            // announces 500 ms and then blocks the worker for the same 500 ms. Zero or a negative
            // time does neither.
            progress.CountDown(ms);
            SleepMs(ms);
        }
        // There is no early end to a wait here: true comes back after the full time, and at once
        // when there was nothing to wait for.
        return true;
    }

private:
    CProgress& progress;
};

QString SettingsFolder() {
    return QFileInfo(QString::fromStdString(theLink->settingsPath)).absolutePath();
}

// Returns the empty string when the operator cancels, which both callers take as the signal to
// stop.
QString StandardFileDialog(QWidget* page, bool save) {
    const QString filter = UiText(TextKey::kSetupFileFilter);
    const QString title = UiText(save ? TextKey::kSetupSave : TextKey::kSetupLoad);
    if (!save) {
        return QFileDialog::getOpenFileName(page, title, SettingsFolder(), filter);
    }
    QString path = QFileDialog::getSaveFileName(page, title, SettingsFolder(), filter);
    // A name typed without the suffix still lands where the filter finds it.
    if (!path.isEmpty() && !path.endsWith(QStringLiteral(".json"))) {
        path += QString::fromLatin1(kSetupFileSuffix);
    }
    return path;
}

void Tell(QWidget* page, TextKey lead, const std::string& detail) {
    ShowMessage(page, UiText(lead) + QString::fromStdString(detail), UiChinese());
}

}  // namespace

// The widgets are made without text; their captions come from the text keys registered with the
// layout below. The group box is made first, so that its later siblings are stacked above it and
// receive the clicks.
void CAdvanced::CreateSetupFileGroup() {
    setupGroup = new QGroupBox(this);
    setupGroup->setObjectName(QStringLiteral("setupGroup"));
    saveSetupButton = CreatePageButton(style, this, QString());
    saveSetupButton->setObjectName(QStringLiteral("saveSetupButton"));
    loadSetupButton = CreatePageButton(style, this, QString());
    loadSetupButton->setObjectName(QStringLiteral("loadSetupButton"));
    allMemoriesBox = new QCheckBox(this);
    allMemoriesBox->setObjectName(QStringLiteral("allMemoriesBox"));
    connect(saveSetupButton, &CRoundButton::clicked, this, &CAdvanced::OnSaveSetupFile);
    connect(loadSetupButton, &CRoundButton::clicked, this, &CAdvanced::OnLoadSetupFile);
    // These assignments replace whatever the two hooks held, so a test has to put its own in after
    // this method has run.
    chooseSetupFile = [this](bool save) { return StandardFileDialog(this, save); };
    confirmSetup = [this](const QString& question) { return AskToConfirm(this, question); };
    // Beneath the frame of the page's own controls, which keep their places.
    layout.Add({
        {setupGroup, {6, 134, 243, 38}, TextKey::kSetupGroup},
        {saveSetupButton, {13, 148, 72, 16}, TextKey::kSetupSave},
        {loadSetupButton, {91, 148, 72, 16}, TextKey::kSetupLoad},
        {allMemoriesBox, {169, 151, 78, 10}, TextKey::kSetupAllMemories},
    });
}

// Reading every memory recalls them, which the wall shows: asked once, each time.
bool CAdvanced::ConfirmAllMemories() {
    const ProcessorLink& link = *theLink;
    // Evaluated left to right, so the question appears just when the box is ticked and the read
    // would recall memories in the current App. Mode and PIP state. False means the operator
    // declined, and both callers then return before a read starts.
    return !allMemoriesBox->isChecked() || !SetupReadRecalls(link.appMode, link.pipEnabled) ||
           confirmSetup(UiText(TextKey::kSetupConfirmRecall));
}

void CAdvanced::OnSaveSetupFile() {
    // An earlier operation is waited out first, so that its work on theLink does not overlap the
    // checks and the read that follow.
    operations.WaitForWorker();
    saveSetupButton->update();
    const QString path = chooseSetupFile(true);
    if (path.isEmpty() || !ConfirmAllMemories()) {
        return;
    }
    // The box is read here, on the UI thread, and handed over by value: the worker must not touch
    // widgets.
    const bool all = allMemoriesBox->isChecked();
    // Written by the worker and read by the UI step after this method has returned, so both
    // lambdas share ownership.
    auto reading = std::make_shared<SetupReading>();
    auto version = std::make_shared<int>(0);
    CProgress& progress = operations.Progress();
    operations.Run({.text = ProgressText::kGettingData,
                    .work = [reading, version, all, &progress](OperationSteps& steps) {
                        steps.ShowProgress();
                        ProgressPacing pacing(progress);
                        *reading = ReadSetup(*theLink, all, pacing);
                        // The version is read after a complete read alone. Otherwise it stays 0,
                        // which is never written, as the UI step returns on the same outcome.
                        if (reading->outcome == SetupReading::Outcome::kDone) {
                            *version = VersionRead(*theLink);
                        }
                    }});
    operations.ThenOnUi([this, reading, version, path] {
        if (reading->outcome != SetupReading::Outcome::kDone) {
            Tell(this, TextKey::kSetupReadFailed, reading->error);
            return;
        }
        SetupDocument document;
        // The reduced configuration is checked, and that same object is written, so a failed check
        // leaves the chosen file untouched.
        document.config = SetupConfigForMode(reading->config);
        if (std::string e = CheckSetupConfig(document.config); !e.empty()) {
            Tell(this, TextKey::kSetupNotSaved, e);
            return;
        }
        // These entries describe the file's origin. On loading, the comparison and the restore are
        // given config alone, so a differing deviceId here does not show up as a difference.
        document.info["processorVersion"] = *version;
        document.info["deviceId"] = theLink->deviceId;
        document.info["savedAt"] = SetupTimestamp();
        document.info["program"] = std::string("vuz460 ") + VUZ460_VERSION;
        std::string error;
        if (!WriteSetupFile(path.toStdString(), SetupDocumentText(document, false), error)) {
            Tell(this, TextKey::kSetupNotSaved, error);
            return;
        }
        Tell(this, TextKey::kSetupSaved, QDir::toNativeSeparators(path).toStdString());
    });
}

void CAdvanced::OnLoadSetupFile() {
    operations.WaitForWorker();
    loadSetupButton->update();
    const QString path = chooseSetupFile(false);
    if (path.isEmpty()) {
        return;
    }
    std::string text, error;
    auto document = std::make_shared<SetupDocument>();
    std::vector<std::string> warnings;
    // Parsing runs only if the file could be read, so error holds the reason of the step that
    // failed. Doing both before the recall question and the processor read means a refused file
    // disturbs nothing on the wall.
    if (!ReadSetupFile(path.toStdString(), text, error) ||
        !ParseSetupDocument(text, *document, warnings, error)) {
        Tell(this, TextKey::kSetupRefused, error);
        return;
    }
    // Warnings do not stop the load; they travel with the document to the review dialog, where the
    // operator sees them before deciding.
    QStringList unknown;
    for (const std::string& warning : warnings) unknown << QString::fromStdString(warning);
    if (!ConfirmAllMemories()) {
        return;
    }
    const bool all = allMemoriesBox->isChecked();
    auto reading = std::make_shared<SetupReading>();
    CProgress& progress = operations.Progress();
    operations.Run({.text = ProgressText::kGettingData,
                    .work = [reading, all, &progress](OperationSteps& steps) {
                        steps.ShowProgress();
                        ProgressPacing pacing(progress);
                        *reading = ReadSetup(*theLink, all, pacing);
                    }});
    // Once the worker is done, also when Escape closed its dialog early.
    operations.ThenOnUi(
        [this, document, reading, unknown] { ReviewRestore(document, reading, unknown); });
}

// Runs on the UI thread after the read. A failed read, an empty difference list and a cancelled
// review each return before the restore is started.
void CAdvanced::ReviewRestore(std::shared_ptr<const SetupDocument> document,
                              std::shared_ptr<const SetupReading> reading, QStringList unknown) {
    if (reading->outcome != SetupReading::Outcome::kDone) {
        Tell(this, TextKey::kSetupReadFailed, reading->error);
        // A read that stopped part way may have left the record changed, so the controls are
        // filled from it again.
        RefreshFromRecord();
        return;
    }
    // The file's configuration comes first and the processor's second, here and in RestoreSetup;
    // swapping them would reverse the direction of the comparison.
    const std::vector<SetupDifference> differences = DiffSetup(document->config, reading->config);
    if (differences.empty()) {
        ShowMessage(this, TextKey::kSetupNothingToChange);
        return;
    }
    CSetupDifferenceDialog review(this, differences, unknown);
    if (review.exec() != QDialog::Accepted) {
        return;
    }
    // The restore works from the two whole configurations, not from the list shown in the dialog.
    // Its result is shared because the UI step reads it after this method has returned.
    auto restore = std::make_shared<SetupRestore>();
    CProgress& progress = operations.Progress();
    operations.Run({.text = ProgressText::kProceeding,
                    .work = [document, reading, restore, &progress](OperationSteps& steps) {
                        steps.ShowProgress();
                        ProgressPacing pacing(progress);
                        *restore =
                            RestoreSetup(*theLink, document->config, reading->config, pacing);
                    }});
    operations.ThenOnUi([this, restore] {
        // Refreshed before the message and whatever the outcome, since a restore that stopped half
        // way may also have changed settings.
        RefreshFromRecord();
        ShowRestoreResult(*restore);
    });
}

void CAdvanced::ShowRestoreResult(const SetupRestore& restore) {
    switch (restore.outcome) {
        case SetupRestore::Outcome::kDone:
            ShowMessage(this, TextKey::kSetupRestored);
            return;
        case SetupRestore::Outcome::kNotTaken: {
            std::string fields;
            for (const SetupDifference& d : restore.notTaken) {
                // The separator goes before each field but the first, so two differences A and B
                // read "A; B".
                fields += (fields.empty() ? "" : "; ") + SetupDifferenceText(d);
            }
            Tell(this, TextKey::kSetupNotTaken, fields);
            return;
        }
        // Every outcome other than the two above is reported as a stop, with the restore's own
        // failure text.
        default:
            Tell(this, TextKey::kSetupStopped, restore.failure);
            return;
    }
}

// A restore may have changed the resolution, the App. Mode and output 4.
void CAdvanced::RefreshFromRecord() {
    const ProcessorLink& link = *theLink;
    // The pending choices follow the record too, and the pending action is cleared, so a selection
    // made before the restore does not linger behind the refreshed lists.
    pendingResolution = link.resolution;
    pendingAppMode = link.appMode;
    pendingAction = kNoAction;
    {
        // Without the blocker, setting the index would emit the list's change signals as though
        // the operator had chosen. The inner braces end the blocking before the App. Mode list is
        // filled.
        const QSignalBlocker blocker(resolutionList);
        resolutionList->setCurrentIndex(ListPositionFromResolutionCode(link.resolution));
    }
    FillAppModeList();
    (link.out4Mode == 0 ? out4FollowRadio : out4FixedRadio)->setChecked(true);
    // Any out4Mode other than 0 checks the fixed radio, even where the App. Mode does not allow
    // it; the radio is then shown checked but disabled.
    out4FixedRadio->setEnabled(Out4FixedAllowed(link.appMode));
}
