#pragma once

#include <functional>

#include "highlight_group.h"

class CBackgroundOperation;
class DialogUnits;
class QFont;
class QLabel;
class QRadioButton;
class QWidget;
class CRoundButton;
struct CRoundButtonStyle;

// Input switching as the mode pages share it: the row of six input buttons, AUTO and TAKE at
// one place, the current and preselected input captions, the two switch-mode radios, and the
// handlers behind them. A page creates one, places its controls and calls SetCaptions and
// UpdateInputIndicators from its own caption and refresh routines.
class CInputSwitch {
public:
    struct Options {
        // Whether the 5 s wait after a switch is followed by a status read.
        bool statusReadAfterSwitch = false;
        // Picture-in-picture, where the page has it: while it returns true a press sets image
        // 1's layer input, and AUTO, TAKE and the captions stand aside.
        std::function<bool()> pipOn{};
        // Whether the record is in the page's own mode; the row latches nothing otherwise.
        std::function<bool()> pageModeActive{};
        // Runs after the switch mode changed: shows AUTO or TAKE and whatever else follows the
        // mode. Empty: ShowAutoOrTake.
        std::function<void()> modeChanged{};
    };

    CInputSwitch(CRoundButtonStyle& style, QWidget* page, CBackgroundOperation& operations,
                 Options options);

    void OnInputButton(int code);
    void OnTake();
    void OnAuto();
    void OnOneKeySwitch();
    void OnPreselectSwitch();

    // Latches the current (and in preselect mode the preselected) input, enables AUTO and
    // fills or hides the two captions.
    void UpdateInputIndicators();
    // AUTO shown in one-key mode; TAKE shown and latched in preselect mode.
    void ShowAutoOrTake();
    // "Pre.+TAKE Switch" checked exactly when switchMode is non-zero.
    void CheckRadiosFromRecord();
    // The radios' texts in the language of theLink.
    void SetCaptions();
    void SetCaptionFont(const QFont& font);

    // The six buttons in the row's order V1 .. SDI from (x, y), `step` apart, in dialog units.
    void PlaceRow(const DialogUnits& units, int x, int y, int width, int height, int step) const;

    CHighlightGroup row;  // by input code
    CRoundButton* autoButton = nullptr;
    CRoundButton* takeButton = nullptr;
    QLabel* currentInputCaption = nullptr;
    QLabel* preselectedInputCaption = nullptr;
    QRadioButton* oneKeyRadio = nullptr;
    QRadioButton* preselectRadio = nullptr;

private:
    bool PipOn() const;
    // AUTO or TAKE and the indicators after the switch mode changed.
    void FollowSwitchMode();

    QWidget* page;
    CBackgroundOperation& operations;
    Options options;
};
