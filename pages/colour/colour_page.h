#pragma once

#include <QDialog>
#include <optional>

#include "background_operation.h"
#include "common/page_layout.h"
#include "round_button.h"

struct BorderSetting;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The Colour and brightness page: input brightness, contrast and colour, output
// brightness, and the image borders. Every read and every change is an operation of the page:
// a processor that stops answering leaves the window responsive.
class COthers : public QDialog {
    Q_OBJECT
public:
    explicit COthers(QWidget* parent);

    // The four picture values, in the order of the page's rows.
    enum Value { kBrightness = 0, kContrast = 1, kColour = 2, kOutputBrightness = 3 };
    static constexpr int kValues = 4;
    // The border fields.
    enum BorderField { kRed = 0, kGreen = 1, kBlue = 2, kWidth = 3 };
    static constexpr int kBorderFields = 4;
    static constexpr int kImageSlots = 4;

    void SetCaptions();
    void ShowValues();

    // The "Open" state last sent with a border command; none before the first on this page.
    std::optional<int> lastBorderEnabled;

    CBackgroundOperation& OperationsForTest() { return operations; }

private:
    void CreateControls();
    void OnInitDialog();
    void OnSetValue(int value);
    void OnResetValue(int value);
    // `field`: 0..3 the values, 4..7 red, green, blue, width.
    void OnValueEdited(int field);
    void OnImageButton(int slot);
    void OnBorderSet();
    void OnBorderOpen();
    static bool WindowBorders();
    static BorderSetting* EditedBorder();
    bool BorderFieldsInRange(bool open, int values[kBorderFields]) const;
    void SendBorder(const int values[kBorderFields]);
    void CheckImageRadio(int slot);
    void ShowOutOfRange();

    CRoundButtonStyle style;
    CPageLayout layout;
    CRoundButton* setButtons[kValues] = {};
    CRoundButton* resetButtons[kValues] = {};
    CRoundButton* borderSetButton = nullptr;

    QGroupBox* pictureFrame = nullptr;
    QGroupBox* outputFrame = nullptr;
    QGroupBox* borderFrame = nullptr;
    QLabel* valueLabels[kValues] = {};
    QLineEdit* valueEdits[kValues] = {};
    QRadioButton* imageRadios[kImageSlots] = {};
    QButtonGroup* imageGroup = nullptr;
    QCheckBox* openBox = nullptr;
    QLabel* borderLabels[kBorderFields] = {};
    QLineEdit* borderEdits[kBorderFields] = {};
    CBackgroundOperation operations{this};  // last: its worker ends before the rest goes
};
