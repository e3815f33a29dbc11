#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <atomic>

class QLabel;
class QProgressBar;
class QTimer;

// The texts of the progress dialog by name; the value is the dialog's text index.
enum class ProgressText {
    kConnecting = 1,
    kChangingResolution = 2,
    kChangingDotlock = 3,      // reserved: no operation shows it
    kGettingDataReserved = 4,  // reserved; the same texts as kGettingData
    kInitSystem = 5,
    kCheckingAdc = 6,         // reserved
    kChangingConfigMode = 7,  // reserved
    kVgaChecking = 8,
    kPipOpening = 9,
    kPipClosing = 10,
    kGettingData = 11,
    kUpImage = 12,
    kSwitchingInput = 13,
    kProceeding = 14,
};

// The small modal dialog a page shows while its worker talks to the processor. One per page,
// reused for every operation of that page.
class CProgress : public QDialog {
    Q_OBJECT
public:
    explicit CProgress(QWidget* parent = nullptr);

    int language = 0;   // 0 = English, non-zero = Chinese; copied from theLink when shown
    int textIndex = 0;  // which text to show; indexes outside 1..14 show "Static"

    // Any index: those outside 1..14 give "Static".
    static QString Text(int textIndex, int language);
    static QString Text(ProgressText text, int language);

    // Call on the UI thread before starting the worker that will close the dialog, so that a
    // close left over from an earlier, Escape-ended operation is forgotten and the language is
    // taken while no worker writes it. Without it, ShowProgress takes the language itself.
    void PrepareProgress();

    // Modal. Returns once the dialog has closed (CloseProgress or Escape) or at once when the
    // close came before the dialog could be shown. With fixedWaitMs > 0 a bar counts the
    // operation's known wait down beneath the text.
    void ShowProgress(ProgressText text, int fixedWaitMs = 0);

    // Modal again, for an operation still running after Escape closed the dialog: the same
    // text, the countdown going on from where it is, and Escape no longer closes it. Returns
    // once the operation's close has come (at once when it came already).
    void ShowAgain();

    // Any thread. A close that arrives before the dialog is shown is remembered.
    void CloseProgress();

    // Any thread: counts a new wait of `ms` down from now, for an operation that keeps
    // several waits one after the other (a setup file's restore); 0 hides the countdown.
    void CountDown(int ms);

    // Escape: closes the dialog, except while it is shown again.
    void reject() override;

    // Whether a reader is told the seconds left when they reach `seconds`, having last been
    // told `lastTold` (-1: nothing yet): at the start, then every ten seconds and at five.
    static bool TellsSecondsLeft(int seconds, int lastTold);

    // What the dialog shows at the moment.
    QString ShownTextForTest() const;
    bool ShowsCountdownForTest() const;
    QString CountdownTextForTest() const;

signals:
    // The dialog has appeared on the screen.
    void shownToOperator();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CloseIfRequested();
    void CentreOverOwner();
    void LayOut(bool withCountdown);
    void UpdateCountdown();
    // What a reader hears beside the operation's text: the seconds left, then the end.
    void Tell(const QString& news);

    std::atomic<bool> closeRequested{false};
    bool languageTaken = false;   // by PrepareProgress, before a worker could change it
    QLabel* textField = nullptr;  // the one line of text
    QProgressBar* bar = nullptr;
    QLabel* secondsLeft = nullptr;
    QTimer* countdownTimer = nullptr;
    QElapsedTimer shownFor;
    int waitMs = 0;
    int secondsTold = -1;
    bool escapeCloses = true;
};
