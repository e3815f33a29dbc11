#include "background_operation.h"

#include <QCoreApplication>

#include "progress.h"

CBackgroundOperation::CBackgroundOperation(QWidget* page)
    : progress(new CProgress(page)), pageAlive(std::make_shared<bool>(true)) {}

CBackgroundOperation::~CBackgroundOperation() {
    // The worker's wait below runs the event loop; a follow-up for the page must not.
    *pageAlive = false;
}

void CBackgroundOperation::Run(int textIndex, std::function<void()> locked,
                               std::function<void()> afterLock, int fixedWaitMs) {
    WaitForWorker();
    std::shared_ptr<bool> alive = pageAlive;
    worker.Run(
        *progress, textIndex,
        [locked = std::move(locked), afterLock = std::move(afterLock), alive] {
            locked();
            if (afterLock) {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [afterLock, alive] {
                        if (*alive) {
                            afterLock();
                        }
                    },
                    Qt::QueuedConnection);
            }
        },
        fixedWaitMs);
}

void CBackgroundOperation::WaitForWorker() {
    worker.Wait();
    // A finished worker's follow-up may still be queued: let it refresh the page first.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}
