#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "worker.h"

class CProgress;
class QWidget;

// The background operations of one page: its progress dialog, its worker and pageLock.
// `locked` runs on the worker inside pageLock; the dialog closes when it returns. `afterLock`
// is the follow-up that refreshes the page: it runs on the UI thread once `locked` has
// finished (also when Escape closed the dialog early), and never after the page is gone.
class CBackgroundOperation {
public:
    explicit CBackgroundOperation(QWidget* page);
    ~CBackgroundOperation();
    CBackgroundOperation(const CBackgroundOperation&) = delete;
    CBackgroundOperation& operator=(const CBackgroundOperation&) = delete;

    // Returns when the progress dialog has closed.
    void Run(int textIndex, std::function<void()> locked, std::function<void()> afterLock = {},
             int fixedWaitMs = 0);

    // A handler's own step after Run, always after the worker's follow-up: at once when that
    // has run (or can be run now, the worker having finished), else (the dialog was closed
    // early) right after it, so that the step never reads the record while the worker still
    // writes it.
    void ThenOnUi(std::function<void()> step);

    // Waits for a worker that an Escape-closed dialog left running and lets its follow-up run,
    // so that no action talks to the processor while a worker still does.
    void WaitForWorker();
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
