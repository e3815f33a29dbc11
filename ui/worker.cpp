#include "worker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "press_accessible.h"
#include "progress.h"
#include "ui_thread.h"

// Drops the operator's input while a routine runs with its dialog closed early: without the
// dialog the pages look idle, and a click there would otherwise be carried out (or held back
// and replayed) once the routine ends. A press shows the dialog again instead. The routine's
// own dialog and the message boxes it asks for stay usable.
class CWorker::InputGuard : public QObject {
public:
    explicit InputGuard(CWorker& owner) : worker(owner) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsOperatorInput(*event)) {
            return false;
        }
        if (!worker.Running()) {
            // The routine ended before any wait looked; removing a filter from within it is safe.
            worker.Guard(false);
            return false;
        }
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr) {
            return false;  // the window-level event; its widget gets one of its own
        }
        const QWidget* window = widget->window();
        if (window == worker.progress || qobject_cast<const QMessageBox*>(window) != nullptr) {
            return false;
        }
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress ||
             type == QEvent::Close) &&
            !reshowQueued) {
            reshowQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    reshowQueued = false;
                    worker.ShowDialogForPress();
                },
                Qt::QueuedConnection);
        }
        if (type == QEvent::Close) {
            event->ignore();
        }
        return true;
    }

private:
    static bool IsOperatorInput(const QEvent& event) {
        switch (event.type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
                return true;
            case QEvent::Close:
                return event.spontaneous();  // the window manager's close button
            default:
                return false;
        }
    }

    CWorker& worker;
    bool reshowQueued = false;
};

namespace {

// How long a routine may run before its dialog shows unasked: a plain send (one frame and its
// 200 ms pause) passes without a flash of the dialog, a processor slow to answer does not
// leave the operator looking at a page that ignores them.
constexpr int kMomentMs = 500;

}  // namespace

CWorker::CWorker() : uiContext(std::make_unique<QObject>()) {}

CWorker::~CWorker() {
    // Follow-ups still queued for a page that is going away are dropped with their receiver.
    {
        std::lock_guard<std::mutex> lock(contextLock);
        uiContext.reset();
    }
    {
        std::lock_guard<std::mutex> lock(revealLock);
        abandoned = true;
    }
    revealChanged.notify_all();
    Wait();
}

void CWorker::Run(CProgress& shown, ProgressText text, std::function<void()> routine,
                  int fixedWaitMs) {
    Wait();
    if (progress != &shown) {
        QObject::connect(&shown, &CProgress::shownToOperator, uiContext.get(),
                         [this] { MarkRevealed(); });
    }
    progress = &shown;
    shown.PrepareProgress();
    {
        std::lock_guard<std::mutex> lock(revealLock);
        revealAsked = false;
        revealed = false;
    }
    routineDone = false;
    finished = false;
    ++accessiblePressHolds;
    thread = std::thread([this, &shown, routine = std::move(routine)] {
        {
            std::lock_guard<std::mutex> lock(pageLock);
            followUp = nullptr;
            routine();
            --accessiblePressHolds;
            routineDone = true;
            if (followUp) {
                PostToUiThread(nullptr, std::move(followUp));
                followUp = nullptr;
            }
            shown.CloseProgress();
            PostToUi([this] {
                if (withoutDialog != nullptr) {
                    withoutDialog->quit();
                }
            });
        }
        finished = true;
    });
    Guard(true);
    inRun = true;
    WaitWithoutDialog();
    // Once the routine has ended its close is waiting: the dialog does not appear.
    shown.ShowProgress(text, fixedWaitMs);
    inRun = false;
    if (!Running()) {
        // Ended: what it handed over is due before the caller goes on.
        Wait();
        return;
    }
    Guard(true);
}

void CWorker::WaitWithoutDialog() {
    QEventLoop loop;
    QTimer moment;
    moment.setSingleShot(true);
    QObject::connect(&moment, &QTimer::timeout, &loop, &QEventLoop::quit);
    {
        std::lock_guard<std::mutex> lock(revealLock);
        if (revealAsked || routineDone.load()) {
            return;
        }
        withoutDialog = &loop;
    }
    moment.start(kMomentMs);
    loop.exec();
    std::lock_guard<std::mutex> lock(revealLock);
    withoutDialog = nullptr;
}

void CWorker::RevealProgress() {
    std::unique_lock<std::mutex> lock(revealLock);
    if (revealed || abandoned) {
        return;
    }
    revealAsked = true;
    PostToUi([this] {
        if (withoutDialog != nullptr) {
            withoutDialog->quit();
        }
    });
    revealChanged.wait(lock, [this] { return revealed || abandoned; });
}

void CWorker::MarkRevealed() {
    {
        std::lock_guard<std::mutex> lock(revealLock);
        revealed = true;
    }
    revealChanged.notify_all();
}

void CWorker::ShowDialogForPress() {
    if (withoutDialog != nullptr) {
        withoutDialog->quit();
        return;
    }
    Wait();
}

void CWorker::PostToUi(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(contextLock);
    if (uiContext) {
        PostToUiThread(uiContext.get(), std::move(work));
    }
}

bool CWorker::Wait() {
    if (InOwnWait()) {
        // Called again from within the shown dialog: the outer wait joins.
        return Running();
    }
    if (!thread.joinable()) {
        Guard(false);
        return false;
    }
    const bool running = Running();
    QCoreApplication* app = QCoreApplication::instance();
    if (running && progress != nullptr && app != nullptr &&
        QThread::currentThread() == app->thread()) {
        // The routine closes the dialog when it ends; Escape does not, this time.
        waiting = true;
        progress->ShowAgain();
        waiting = false;
    }
    thread.join();
    if (app != nullptr && QThread::currentThread() == app->thread()) {
        // What the worker handed over is due now, before the caller goes on.
        RunPostedUiWork();
    }
    Guard(false);
    return running;
}

void CWorker::Guard(bool on) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || on == guarding) {
        return;
    }
    // Kept for the worker's life: a queued re-show may be running in it when it is taken off.
    if (!guard) {
        guard = std::make_unique<InputGuard>(*this);
    }
    if (on) {
        app->installEventFilter(guard.get());
    } else {
        app->removeEventFilter(guard.get());
    }
    guarding = on;
}
