/*
 * Carries work from other threads to the UI thread through one locked queue. PostToUiThread
 * appends an entry and queues a RunPosted wake-up, whose loop takes entries from the front until
 * none is left. One wake-up may thus run the work of several, and the later ones find the queue
 * empty. RunOnUiThread uses the same path and blocks until its entry has run.
 */
#include "ui_thread.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "ui_thread_wakeup.h"

namespace {

struct Posted {
    // Tells work posted without a context from work whose context has been destroyed: the QPointer
    // is null in both cases.
    bool hasContext = false;
    QPointer<QObject> context;
    std::function<void()> work;
};

std::mutex queueLock;
std::deque<Posted> queue;

bool OnUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    // With no application there is no other thread to hand over to, so RunOnUiThread runs the work
    // in place.
    return app == nullptr || QThread::currentThread() == app->thread();
}

}  // namespace

CUiThreadWakeup* CUiThreadWakeup::instance = nullptr;

namespace {

// Made with the application, on the UI thread, before any worker can post: an object that a
// worker made would reach the UI thread through Qt alone.
void CreateUiThreadWakeup() {
    CUiThreadWakeup::instance = new CUiThreadWakeup(QCoreApplication::instance());
}
Q_COREAPP_STARTUP_FUNCTION(CreateUiThreadWakeup)

}  // namespace

CUiThreadWakeup::~CUiThreadWakeup() {
    instance = nullptr;
}

void CUiThreadWakeup::RunPosted() {
    RunPostedUiWork();
}

void PostToUiThread(QObject* context, std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(queueLock);
        queue.push_back({context != nullptr, context, std::move(work)});
    }
    // By name: the call then carries no data of ours through Qt.
    if (CUiThreadWakeup::instance != nullptr) {
        QMetaObject::invokeMethod(CUiThreadWakeup::instance, "RunPosted", Qt::QueuedConnection);
    }
}

void RunOnUiThread(std::function<void()> work) {
    if (OnUiThread()) {
        work();
        return;
    }
    std::mutex doneLock;
    std::condition_variable doneChanged;
    bool done = false;
    PostToUiThread(nullptr, [&] {
        work();
        // Notifying under the lock keeps the waiter from returning, and destroying doneChanged,
        // while notify_one still uses it.
        std::lock_guard<std::mutex> lock(doneLock);
        done = true;
        doneChanged.notify_one();
    });
    std::unique_lock<std::mutex> lock(doneLock);
    doneChanged.wait(lock, [&] { return done; });
}

void RunPostedUiWork() {
    for (;;) {
        Posted next;
        {
            std::lock_guard<std::mutex> lock(queueLock);
            if (queue.empty()) {
                return;
            }
            next = std::move(queue.front());
            queue.pop_front();
        }
        if (!next.hasContext || !next.context.isNull()) {
            // Runs with queueLock released, so the work may itself post more.
            next.work();
        }
    }
}
