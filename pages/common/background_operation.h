#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "progress.h"
#include "worker.h"

class QWidget;

// One operation as a page states it. On the worker, inside pageLock: `send`, then the fixed
// wait, then `readBack`; the dialog closes after that. The wait is stated here once: the
// worker sleeps it and the dialog counts it down, so the two cannot drift apart. `afterLock`
// is the follow-up that refreshes the page: it runs on the UI thread once the worker has
// finished (also when Escape closed the dialog early), and never after the page is gone.
struct PageOperation {
    ProgressText text = ProgressText::kGettingData;
    std::function<void()> send{};
    int waitMs = 0;  // the processor's fixed wait after `send`; 0 for none
    std::function<void()> readBack{};
    std::function<void()> afterLock{};
};

// The background operations of one page: its progress dialog, its worker and pageLock.
class CBackgroundOperation {
public:
    explicit CBackgroundOperation(QWidget* page);
    ~CBackgroundOperation();
    CBackgroundOperation(const CBackgroundOperation&) = delete;
    CBackgroundOperation& operator=(const CBackgroundOperation&) = delete;

    // Returns when the progress dialog has closed.
    void Run(PageOperation operation);

    // A handler's own step after Run, always after the worker's follow-up: at once when that
    // has run (or can be run now, the worker having finished), else (the dialog was closed
    // early) right after it, so that the step never reads the record while the worker still
    // writes it.
    void ThenOnUi(std::function<void()> step);

    // Waits for a worker that an Escape-closed dialog left running, behind that dialog shown
    // again, and lets its follow-up run, so that no action talks to the processor while a
    // worker still does. Returns whether the worker was still running.
    bool WaitForWorker();
    bool Running() const { return worker.Running(); }

    CProgress& Progress() { return *progress; }

private:
    static void FlushFollowUp();

    CProgress* progress = nullptr;  // child of the page
    struct UiState {
        bool pageAlive = true;
        bool followUpDone = true;  // the last Run's follow-up has run
        std::vector<std::function<void()>> laterSteps;
    };
    std::shared_ptr<UiState> ui;  // read and written on the UI thread only
    CWorker worker;               // last: joined before anything it uses goes away
};
