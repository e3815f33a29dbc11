#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

#include "background_operation.h"
#include "common/page_layout.h"
#include "round_button.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
struct SetupDocument;
struct SetupReading;
struct SetupRestore;

// The Advanced page: output resolution and App. Mode, device reset, output 4 and
// the user-interface language.
class CAdvanced : public QDialog {
    Q_OBJECT
public:
    explicit CAdvanced(QWidget* parent);

    void SetCaptions();

    enum Action { kNoAction = 0, kSetResolutionAndMode = 1, kResetDevice = 2 };
    int pendingAction = kNoAction;
    int pendingResolution = 0;  // resolution code chosen in the resolution list
    int pendingAppMode = 0;     // App. Mode index chosen in the App. Mode list

    // Setup files. The file the operator chose ("" when cancelled) and the answer to a yes/no
    // question; the standard dialogs unless a test puts its own here.
    std::function<QString(bool save)> chooseSetupFile;
    std::function<bool(const QString& question)> confirmSetup;

private:
    void CreateControls();
    void InitControls();
    void FillAppModeList();
    void OnResolutionList(int position);
    void OnAppModeList(int position);
    void OnSet();
    void OnDeviceReset();
    // The controls from the record, as a read-back left it.
    void ShowRecord();
    void OnLanguageRadio(int chinese);
    void OnOut4Radio(int mode);
    void SendPendingAction(OperationSteps& steps);
    void CreateSetupFileGroup();
    bool ConfirmAllMemories();
    void OnSaveSetupFile();
    void OnLoadSetupFile();
    void ReviewRestore(std::shared_ptr<const SetupDocument> document,
                       std::shared_ptr<const SetupReading> reading, QStringList unknown);
    void ShowRestoreResult(const SetupRestore& restore);
    void RefreshFromRecord();

    CRoundButtonStyle style;
    CPageLayout layout;

    QGroupBox* frame = nullptr;
    QLabel* resolutionLabel = nullptr;
    QComboBox* resolutionList = nullptr;
    QLabel* appModeLabel = nullptr;
    QComboBox* appModeList = nullptr;
    CRoundButton* setButton = nullptr;
    QLabel* resetLabel = nullptr;
    CRoundButton* resetButton = nullptr;
    QLabel* out4Label = nullptr;
    QRadioButton* out4FollowRadio = nullptr;  // output 4 follows the output resolution
    QRadioButton* out4FixedRadio = nullptr;   // output 4 at 1280x720
    QLabel* languageLabel = nullptr;
    QRadioButton* chineseRadio = nullptr;
    QRadioButton* englishRadio = nullptr;
    QGroupBox* setupGroup = nullptr;
    CRoundButton* saveSetupButton = nullptr;
    CRoundButton* loadSetupButton = nullptr;
    QCheckBox* allMemoriesBox = nullptr;

    // Last: destroyed first, so a running worker is waited for while all else exists.
    CBackgroundOperation operations;
};
