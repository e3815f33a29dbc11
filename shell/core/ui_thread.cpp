/*
 * Hands work from any thread to the UI thread through a locked queue. Posting adds an entry and
 * queues a wakeup, which empties the queue in order; RunOnUiThread() also waits for its own entry
 * to finish.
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
    // Tells work posted without a context from work whose context has since been destroyed, as the
    // pointer is null in both cases.
    bool hasContext = false;
    QPointer<QObject> context;
    std::function<void()> work;
};

std::mutex queueLock;
std::deque<Posted> queue;

bool OnUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

}  // namespace

CUiThreadWakeup& CUiThreadWakeup::Instance() {
    static CUiThreadWakeup* wakeup = [] {
        auto* created = new CUiThreadWakeup;
        // The application object must exist by the first call, because queued calls run in the
        // thread this object belongs to.
        created->moveToThread(QCoreApplication::instance()->thread());
        return created;
    }();
    return *wakeup;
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
    QMetaObject::invokeMethod(&CUiThreadWakeup::Instance(), "RunPosted", Qt::QueuedConnection);
}

void RunOnUiThread(std::function<void()> work) {
    if (OnUiThread()) {
        work();
        return;
    }
    std::mutex doneLock;
    std::condition_variable doneChanged;
    bool done = false;
    // No context is given, so the work cannot be dropped and leave the caller waiting.
    PostToUiThread(nullptr, [&] {
        work();
        std::lock_guard<std::mutex> lock(doneLock);
        done = true;
        // Notifying under the lock keeps the waiter from returning and destroying these locals too
        // early.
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
        // Runs outside the lock, so work may post more work.
        if (!next.hasContext || !next.context.isNull()) {
            next.work();
        }
    }
}
