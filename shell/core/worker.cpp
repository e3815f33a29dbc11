#include "worker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QThread>
#include <QWidget>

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
                    worker.Wait();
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

CWorker::CWorker() : uiContext(std::make_unique<QObject>()) {}

CWorker::~CWorker() {
    // Follow-ups still queued for a page that is going away are dropped with their receiver.
    {
        std::lock_guard<std::mutex> lock(contextLock);
        uiContext.reset();
    }
    Wait();
}

void CWorker::Run(CProgress& shown, ProgressText text, std::function<void()> routine,
                  int fixedWaitMs) {
    Wait();
    progress = &shown;
    shown.PrepareProgress();
    routineDone = false;
    finished = false;
    thread = std::thread([this, &shown, routine = std::move(routine)] {
        {
            std::lock_guard<std::mutex> lock(pageLock);
            routine();
            routineDone = true;
            shown.CloseProgress();
        }
        finished = true;
    });
    shown.ShowProgress(text, fixedWaitMs);
    Guard(Running());
}

void CWorker::PostToUi(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(contextLock);
    if (uiContext) {
        PostToUiThread(uiContext.get(), std::move(work));
    }
}

bool CWorker::Wait() {
    if (waiting) {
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
