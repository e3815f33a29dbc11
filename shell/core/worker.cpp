#include "worker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "progress.h"

CWorker::CWorker() : uiContext(std::make_unique<QObject>()) {}

CWorker::~CWorker() {
    // Follow-ups still queued for a page that is going away are dropped with their receiver.
    {
        std::lock_guard<std::mutex> lock(contextLock);
        uiContext.reset();
    }
    Wait();
}

void CWorker::Run(CProgress& progress, ProgressText text, std::function<void()> routine,
                  int fixedWaitMs) {
    Wait();
    progress.PrepareProgress();
    routineDone = false;
    finished = false;
    thread = std::thread([this, &progress, routine = std::move(routine)] {
        {
            std::lock_guard<std::mutex> lock(pageLock);
            routine();
            routineDone = true;
            progress.CloseProgress();
        }
        finished = true;
    });
    progress.ShowProgress(text, fixedWaitMs);
}

void CWorker::PostToUi(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(contextLock);
    if (uiContext) {
        QMetaObject::invokeMethod(uiContext.get(), std::move(work), Qt::QueuedConnection);
    }
}

void CWorker::Wait() {
    if (!thread.joinable()) {
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr && QThread::currentThread() == app->thread() && !finished.load()) {
        // The worker may be waiting for the UI thread (a message box); let such hand-offs
        // through, but not the operator's input.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
            if (finished.load()) {
                loop.quit();
            }
        });
        poll.start(5);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    thread.join();
}
