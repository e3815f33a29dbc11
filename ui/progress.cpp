#include "progress.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "dialog_units.h"
#include "fonts.h"
#include "processor_link.h"
#include "ui_text.h"
#include "ui_thread.h"

namespace {

constexpr int kTextCount = 14;
static_assert(static_cast<int>(TextKey::kProgressProceeding) -
                      static_cast<int>(TextKey::kProgressConnecting) + 1 ==
                  kTextCount,
              "the progress texts stand together in the text table, in index order");

// The progress popup in dialog units; the countdown adds a bar and a line of seconds beneath.
constexpr int kWidthDu = 175;
constexpr int kHeightDu = 30;
constexpr int kCountdownHeightDu = 52;

}  // namespace

CProgress::CProgress(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFont(VerdanaFont());
    textField = new QLabel(QStringLiteral("Static"), this);
    textField->setAlignment(Qt::AlignCenter);
    bar = new QProgressBar(this);
    bar->setTextVisible(false);
    secondsLeft = new QLabel(this);
    secondsLeft->setAlignment(Qt::AlignCenter);
    countdownTimer = new QTimer(this);
    countdownTimer->setInterval(200);
    connect(countdownTimer, &QTimer::timeout, this, &CProgress::UpdateCountdown);
    // Laid out as it is first shown (ShowAgain follows a ShowProgress): a page being built
    // measures no text for a dialog that may never show, which at start-up would wait for the
    // font database.
}

QString CProgress::Text(int textIndex, int language) {
    if (textIndex < 1 || textIndex > kTextCount) {
        return QStringLiteral("Static");
    }
    return UiText(
        static_cast<TextKey>(static_cast<int>(TextKey::kProgressConnecting) + textIndex - 1),
        language);
}

QString CProgress::Text(ProgressText text, int language) {
    return Text(static_cast<int>(text), language);
}

void CProgress::PrepareProgress() {
    closeRequested = false;
    // The worker about to start may change the language (a status read does): the text is
    // in the language the record holds now.
    language = theLink != nullptr ? theLink->language : 0;
    languageTaken = true;
}

void CProgress::ShowProgress(ProgressText text, int fixedWaitMs) {
    if (!languageTaken) {
        language = theLink != nullptr ? theLink->language : 0;
    }
    languageTaken = false;
    textIndex = static_cast<int>(text);
    textField->setText(Text(textIndex, language));
    // The dialog is named by what it shows; its countdown and its end are its description.
    setAccessibleName(textField->text());
    bar->setAccessibleName(UiText(TextKey::kProgressBar, language));
    secondsTold = -1;
    Tell(QString());
    waitMs = fixedWaitMs > 0 ? fixedWaitMs : 0;
    LayOut(waitMs > 0);
    CentreOverOwner();
    if (!closeRequested.load()) {
        shownFor.start();
        UpdateCountdown();
        if (waitMs > 0) {
            countdownTimer->start();
        }
        exec();
        countdownTimer->stop();
    }
    // A close that came before the dialog could open has now been used up.
    closeRequested = false;
}

void CProgress::ShowAgain() {
    CentreOverOwner();
    if (!closeRequested.load()) {
        escapeCloses = false;
        UpdateCountdown();
        if (waitMs > 0) {
            countdownTimer->start();
        }
        exec();
        countdownTimer->stop();
        escapeCloses = true;
    }
    closeRequested = false;
}

void CProgress::reject() {
    if (escapeCloses) {
        QDialog::reject();
    }
}

void CProgress::CloseProgress() {
    closeRequested = true;
    PostToUiThread(this, [this] { CloseIfRequested(); });
}

void CProgress::CountDown(int ms) {
    PostToUiThread(this, [this, ms] {
        waitMs = ms > 0 ? ms : 0;
        LayOut(waitMs > 0);
        shownFor.restart();
        if (waitMs > 0 && isVisible()) {
            countdownTimer->start();
        }
        UpdateCountdown();
    });
}

QString CProgress::ShownTextForTest() const {
    return textField->text();
}

bool CProgress::ShowsCountdownForTest() const {
    return !bar->isHidden();
}

QString CProgress::CountdownTextForTest() const {
    return secondsLeft->text();
}

void CProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    emit shownToOperator();
    if (closeRequested.load()) {
        PostToUiThread(this, [this] { CloseIfRequested(); });
    }
}

void CProgress::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The thin border of a popup without title bar.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CProgress::CloseIfRequested() {
    if (closeRequested.load() && isVisible()) {
        // While the dialog still has the focus, so that a reader hears it; a message that
        // follows speaks for itself.
        Tell(UiText(TextKey::kProgressDone, language));
        done(QDialog::Accepted);
    }
}

// Every time: a window manager leaves a dialog shown before where it last was, or where it
// likes, which after a page has come and gone was the screen's corner.
void CProgress::CentreOverOwner() {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QScreen* screen = owner != nullptr ? owner->screen() : this->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    // An owner not shown yet has been placed where it will appear (the main window before
    // the automatic connect).
    const QRect over = owner != nullptr ? owner->geometry() : available;
    QRect place(QPoint(), size());
    place.moveCenter(over.center());
    if (available.isValid()) {
        place.moveLeft(
            std::clamp(place.left(), available.left(),
                       std::max(available.left(), available.right() + 1 - place.width())));
        place.moveTop(
            std::clamp(place.top(), available.top(),
                       std::max(available.top(), available.bottom() + 1 - place.height())));
    }
    move(place.topLeft());
}

void CProgress::LayOut(bool withCountdown) {
    const DialogUnits units(font());
    setFixedSize(units.Size(kWidthDu, withCountdown ? kCountdownHeightDu : kHeightDu));
    units.Place(textField, 0, 11, kWidthDu, 8);
    units.Place(bar, 10, 24, kWidthDu - 20, 8);
    units.Place(secondsLeft, 0, 36, kWidthDu, 8);
    bar->setVisible(withCountdown);
    secondsLeft->setVisible(withCountdown);
}

void CProgress::UpdateCountdown() {
    if (waitMs <= 0) {
        return;
    }
    const qint64 elapsed = shownFor.isValid() ? shownFor.elapsed() : 0;
    const int done = static_cast<int>(std::min<qint64>(elapsed, waitMs));
    const int seconds = (waitMs - done + 999) / 1000;
    if (seconds == 0) {
        // The fixed wait is over but the operation may still be reading back: a busy bar
        // rather than a frozen "0 s left".
        bar->setRange(0, 0);
        secondsLeft->clear();
        return;
    }
    bar->setRange(0, waitMs);
    bar->setValue(done);
    const QString left = UiText(TextKey::kProgressSecondsLeft, language).arg(seconds);
    if (TellsSecondsLeft(seconds, secondsTold)) {
        secondsTold = seconds;
        // A name of its own keeps the label's text changes, one a second, from being read.
        secondsLeft->setAccessibleName(left);
        Tell(left);
    }
    secondsLeft->setText(left);
}

bool CProgress::TellsSecondsLeft(int seconds, int lastTold) {
    if (seconds <= 0 || seconds == lastTold) {
        return false;
    }
    return lastTold < 0 || seconds % 10 == 0 || seconds == 5;
}

void CProgress::Tell(const QString& news) {
    if (accessibleDescription() != news) {
        setAccessibleDescription(news);
    }
}
