/*
 * Runs one piece of work at a time on a worker and posts its follow-up to the UI thread. Run first
 * waits out an earlier worker; the follow-up then runs afterLock and the steps that ThenOnUi kept.
 * The shared UiState outlives the page, so a follow-up delivered late can see that the page is
 * gone.
 */
#include "background_operation.h"

#include <QCoreApplication>

#include "progress.h"

CBackgroundOperation::CBackgroundOperation(QWidget* page)
    : progress(new CProgress(page)), ui(std::make_shared<UiState>()) {}

CBackgroundOperation::~CBackgroundOperation() {
    // The worker's wait below runs the event loop; a follow-up for the page must not.
    ui->pageAlive = false;
    ui->laterSteps.clear();
}

void CBackgroundOperation::Run(int textIndex, std::function<void()> locked,
                               std::function<void()> afterLock, int fixedWaitMs) {
    WaitForWorker();
    std::shared_ptr<UiState> state = ui;
    worker.Run(
        *progress, textIndex,
        [locked = std::move(locked), afterLock = std::move(afterLock), state] {
            locked();
            // Posted to the application object, not the page, so that WaitForWorker can deliver it
            // by that receiver.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [afterLock, state] {
                    if (!state->pageAlive) {
                        return;
                    }
                    if (afterLock) {
                        afterLock();
                    }
                    std::vector<std::function<void()>> steps;
                    // Swapped out first, so that a step which adds another does not disturb this
                    // loop.
                    steps.swap(state->laterSteps);
                    for (const auto& step : steps) {
                        step();
                    }
                },
                Qt::QueuedConnection);
        },
        fixedWaitMs);
}

void CBackgroundOperation::ThenOnUi(std::function<void()> step) {
    if (worker.Running()) {
        ui->laterSteps.push_back(std::move(step));
        return;
    }
    step();
}

void CBackgroundOperation::WaitForWorker() {
    worker.Wait();
    // A finished worker's follow-up may still be queued: let it refresh the page first.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}
