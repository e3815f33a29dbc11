#pragma once

#include <QBrush>
#include <QDialog>
#include <QFont>
#include <QIcon>
#include <memory>
#include <optional>
#include <string>

#include "artwork.h"
#include "background_operation.h"
#include "round_button.h"
#include "text_widths_ahead.h"

class ClickablePicture;
class QLabel;

// The main window: a launcher with four page pictures and the Connect button.
// It creates the one ProcessorLink and, when the settings ask for it, connects before it is
// first shown.
class CCVUZ460Dlg : public QDialog {
    Q_OBJECT
public:
    explicit CCVUZ460Dlg(QWidget* parent = nullptr,
                         const std::string& settingsPath = "./Rudoriza.ini");

    // Window title, the four labels and the button, from language and connected.
    void SetCaptions();

private:
    void SetCaptions(int language, bool connected);
    void CreateControls();
    void FitTexts();
    void CentreOnScreen();
    void RunConnect();
    void ConnectWorker();
    void OnConnectButton();
    void OnCommunication();
    void OnControl();
    void OnColour();
    void OnAdvanced();
    void OpenControlPage();
    bool RefuseWhileDisconnected();

    // First: begun before anything else, so that their helper threads overlap with all the
    // rest of the start-up. The artwork goes once the window is built.
    std::unique_ptr<Artwork> artwork;
    TextWidthsAhead captionWidths;

    QIcon icon;
    CRoundButtonStyle roundButtonStyle;
    CRoundButton* connectButton = nullptr;
    QBrush labelBrush;
    QFont labelFont;
    int readbackResult = 0;
    // The firmware version the Control read-back read for the Switcher page.
    std::optional<int> switcherVersion;

    ClickablePicture* communicationPicture = nullptr;
    ClickablePicture* controlPicture = nullptr;
    ClickablePicture* colourPicture = nullptr;
    ClickablePicture* advancedPicture = nullptr;
    QLabel* labels[4] = {};  // captions beneath the pictures, in the pictures' order

    // Last: destroyed first, so a running worker is waited for while all else exists.
    CBackgroundOperation operations;
};
