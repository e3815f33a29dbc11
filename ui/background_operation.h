#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "progress.h"
#include "worker.h"

class QWidget;

// What an operation's work step can ask for while it runs on the worker.
class OperationSteps {
public:
    // `pageAlive`: read on the UI thread; false once the page is going away.
    OperationSteps(CWorker& worker, int waitMs, std::shared_ptr<const bool> pageAlive)
        : worker(worker), waitMs(waitMs), pageAlive(std::move(pageAlive)) {}

    // Shows the operation's progress text now; returns once it is on the screen. Until then
    // the operation runs without the dialog (a plain send never shows it).
    void ShowProgress() { worker.RevealProgress(); }
    // Shows the progress text and sleeps the operation's fixed wait, which the dialog counts
    // down.
    void Wait();
    // Runs `step` on the UI thread now and returns once it has run: what the page shows of
    // the exchange while it goes on (a latched button before the dialog appears). Skipped for
    // a page that is going away.
    void OnUi(const std::function<void()>& step);
    // Ends the operation here: `onUi` runs on the UI thread in place of its follow-up and of
    // the handler's later steps (a busy processor, a refused value).
    void Refuse(std::function<void()> onUi);

    bool Refused() const { return static_cast<bool>(refusal); }
    std::function<void()> TakeRefusal() { return std::move(refusal); }

private:
    CWorker& worker;
    int waitMs;
    std::shared_ptr<const bool> pageAlive;
    std::function<void()> refusal;
};

// One device exchange as a page states it. `work` is the exchange itself, on the worker inside
// pageLock: the busy check, the frames with their pauses, the fixed wait (steps.Wait) and the
// read-back, with the record changes they carry. The wait is stated here once: the worker
// sleeps it and the dialog counts it down, so the two cannot drift apart. `afterLock` is the
// follow-up that refreshes the page: it runs on the UI thread once the worker has finished
// (also when Escape closed the dialog early), unless the work refused, and never after the
// page is gone.
struct PageOperation {
    ProgressText text = ProgressText::kProceeding;
    int waitMs = 0;  // the processor's fixed wait inside `work`; 0 for none
    std::function<void(OperationSteps&)> work{};
    std::function<void()> afterLock{};
};

// The background operations of one page: its progress dialog, its worker and pageLock. Every
// exchange of the page and of the shared pieces it composes goes through Run, so that none
// runs on the UI thread.
class CBackgroundOperation {
public:
    explicit CBackgroundOperation(QWidget* page);
    ~CBackgroundOperation();
    CBackgroundOperation(const CBackgroundOperation&) = delete;
    CBackgroundOperation& operator=(const CBackgroundOperation&) = delete;

    // The one place where an operation waits for the one before: a worker that an
    // Escape-closed dialog left running ends first, behind that dialog shown again, and its
    // follow-up runs, so that no operation talks to the processor while a worker still does.
    // Then `operation` runs; returns when it has finished or Escape closed its dialog.
    // Returns false, running nothing, when reached from inside a running operation's own wait
    // (a posted event of the page delivered there); see WhenIdle.
    bool Run(PageOperation operation);

    // Runs `request` on the UI thread now, or, from inside a running operation's own wait,
    // once that operation's Run has returned, as an event of the page (dropped with the page).
    // For what a posted event must do without talking to the processor, such as putting a
    // canvas back to the record that the running operation writes.
    void WhenIdle(std::function<void()> request);

    // A handler's own step after Run, always after the worker's follow-up: at once when that
    // has run (or can be run now, the worker having finished), else (the dialog was closed
    // early) right after it, so that the step never reads the record while the worker still
    // writes it. Dropped when the operation refused, and when Run refused to start.
    void ThenOnUi(std::function<void()> step);

    // Waits for a worker that an Escape-closed dialog left running; returns whether it was
    // still running. Run does this itself. From inside the running operation's own wait it
    // returns at once: the worker may still be writing the record.
    bool WaitForWorker();
    bool Running() const { return worker.Running(); }
    // UI thread: whether this is inside a running operation's own wait (its dialog, or the
    // moment before it), where only posted events of the page and the worker's hand-offs run.
    bool InOwnWait() const { return worker.InOwnWait(); }

    CProgress& Progress() { return *progress; }

private:
    static void FlushFollowUp();

    QWidget* page;
    CProgress* progress = nullptr;                    // child of the page
    std::vector<std::function<void()>> idleRequests;  // asked for inside the own wait
    struct UiState {
        std::shared_ptr<bool> pageAlive = std::make_shared<bool>(true);
        bool followUpDone = true;  // the last Run's follow-up has run
        bool refused = false;      // the last Run's work refused
        std::vector<std::function<void()>> laterSteps;
    };
    std::shared_ptr<UiState> ui;  // read and written on the UI thread only
    CWorker worker;               // last: joined before anything it uses goes away
};
