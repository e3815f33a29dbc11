#pragma once

#include <QDialog>

#include "progress.h"
#include "round_button.h"
#include "worker.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

// The Advanced page (dialog 132): output resolution and App. Mode, device reset, output 4 and
// the user-interface language.
class CAdvanced : public QDialog {
    Q_OBJECT
public:
    explicit CAdvanced(QWidget* parent);

    void SetCaptions();

    enum Action { kNoAction = 0, kSetResolutionAndMode = 1, kResetDevice = 2 };
    int pendingAction = kNoAction;
    int pendingResolution = 0;  // resolution code chosen in list 1028
    int pendingAppMode = 0;     // App. Mode index chosen in list 1034

private:
    void CreateControls();
    void InitControls();
    void FillAppModeList();
    void OnResolutionList(int position);
    void OnAppModeList(int position);
    void OnSet();
    void OnDeviceReset();
    void OnLanguageRadio(int chinese);
    void OnOut4Radio(int mode);
    void RunPendingAction();

    CProgress progress;
    CRoundButtonStyle style;

    QGroupBox* frame = nullptr;
    QLabel* resolutionLabel = nullptr;        // 1080
    QComboBox* resolutionList = nullptr;      // 1028
    QLabel* appModeLabel = nullptr;           // 1081
    QComboBox* appModeList = nullptr;         // 1034
    CRoundButton* setButton = nullptr;        // 1000
    QLabel* resetLabel = nullptr;             // 1082
    CRoundButton* resetButton = nullptr;      // 1035
    QLabel* out4Label = nullptr;              // 1084
    QRadioButton* out4FollowRadio = nullptr;  // 1057
    QRadioButton* out4FixedRadio = nullptr;   // 1058
    QLabel* languageLabel = nullptr;          // 1083
    QRadioButton* chineseRadio = nullptr;     // 1054
    QRadioButton* englishRadio = nullptr;     // 1055

    // Last: destroyed first, so a running worker is waited for while all else exists.
    CWorker worker;
};
