/*
 * Runs a page's exchanges one after another on a worker and brings their results back to the UI
 * thread. Run first finishes the previous operation, then starts the work; the follow-up handed to
 * AfterRoutine runs either the refusal or afterLock and the steps queued by ThenOnUi. The flags
 * and steps live in a shared UiState, so a follow-up still queued can check them after this object
 * is gone.
 */
#include "background_operation.h"

#include <QCoreApplication>
#include <QWidget>

#include "clock.h"
#include "ui_thread.h"

void OperationSteps::Wait() {
    worker.RevealProgress();
    if (waitMs > 0) {
        SleepMs(waitMs);
    }
}

// The page is checked inside the posted call because pageAlive changes on the UI thread.
void OperationSteps::OnUi(const std::function<void()>& step) {
    RunOnUiThread([this, &step] {
        if (*pageAlive) {
            step();
        }
    });
}

// Only records the refusal; the work must still return by itself. An empty `onUi` becomes a no-op,
// since an empty function would mean not refused.
void OperationSteps::Refuse(std::function<void()> onUi) {
    refusal = onUi ? std::move(onUi) : [] {};
}

CBackgroundOperation::CBackgroundOperation(QWidget* page)
    : page(page), progress(new CProgress(page)), ui(std::make_shared<UiState>()) {}

CBackgroundOperation::~CBackgroundOperation() {
    // The worker's wait below runs the event loop; a follow-up for the page must not.
    *ui->pageAlive = false;
    ui->laterSteps.clear();
}

bool CBackgroundOperation::Run(PageOperation operation) {
    if (worker.InOwnWait()) {
        return false;
    }
    WaitForWorker();
    std::shared_ptr<UiState> state = ui;
    // Reset only after the wait above, whose flushed follow-up sets these flags for the previous
    // operation.
    state->followUpDone = false;
    state->refused = false;
    const int waitMs = operation.waitMs;
    worker.Run(
        *progress, operation.text,
        [this, work = std::move(operation.work), afterLock = std::move(operation.afterLock), waitMs,
         state] {
            OperationSteps steps(worker, waitMs, state->pageAlive);
            if (work) {
                work(steps);
            }
            worker.AfterRoutine([afterLock, state, refusal = steps.TakeRefusal()] {
                if (!*state->pageAlive) {
                    return;
                }
                state->followUpDone = true;
                if (refusal) {
                    state->refused = true;
                    state->laterSteps.clear();
                    refusal();
                    return;
                }
                if (afterLock) {
                    afterLock();
                }
                std::vector<std::function<void()>> steps;
                // Swapped out first, so that a step may queue another without disturbing the loop.
                steps.swap(state->laterSteps);
                for (const auto& step : steps) {
                    step();
                }
            });
        },
        waitMs);
    std::vector<std::function<void()>> requests;
    requests.swap(idleRequests);
    for (auto& request : requests) {
        QMetaObject::invokeMethod(page, std::move(request), Qt::QueuedConnection);
    }
    return true;
}

void CBackgroundOperation::WhenIdle(std::function<void()> request) {
    if (worker.InOwnWait()) {
        idleRequests.push_back(std::move(request));
        return;
    }
    request();
}

void CBackgroundOperation::ThenOnUi(std::function<void()> step) {
    if (worker.InOwnWait()) {
        return;  // the step of a Run refused there
    }
    if (!ui->followUpDone && !worker.Running()) {
        // A worker that finished before its dialog could open leaves the follow-up queued.
        FlushFollowUp();
    }
    // Checked after the flush, which may have just delivered the refusal.
    if (ui->refused) {
        return;
    }
    if (ui->followUpDone) {
        step();
        return;
    }
    ui->laterSteps.push_back(std::move(step));
}

bool CBackgroundOperation::WaitForWorker() {
    if (worker.InOwnWait()) {
        return true;
    }
    const bool waited = worker.Wait();
    FlushFollowUp();
    return waited;
}

void CBackgroundOperation::FlushFollowUp() {
    // A finished worker's follow-up may still be queued: let it refresh the page first.
    RunPostedUiWork();
}
