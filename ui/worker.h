#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "progress.h"

class QEventLoop;

// The page side of a background operation: one worker thread at a time, holding the page's
// lock while it talks to the processor, behind the page's modal progress dialog.
// Declare it after every member its routines use: it is then destroyed first and waits for a
// running worker while those members still exist.
class CWorker {
public:
    CWorker();
    CWorker(const CWorker&) = delete;
    CWorker& operator=(const CWorker&) = delete;
    ~CWorker();

    // Serialises the workers of one page; never taken by the UI thread.
    std::mutex pageLock;

    // UI thread. Waits for a worker left running by an Escape-closed dialog, starts `routine`
    // on a new thread inside pageLock and returns once the routine has finished (and its
    // AfterRoutine work has run) or the operator closed its dialog with Escape. The dialog shows
    // `text` once the routine asks for it (RevealProgress), or when the routine takes longer than a
    // moment, or when the operator presses somewhere meanwhile: a plain send passes without it.
    // While the routine runs without its dialog (before the dialog, and after an Escape), the
    // operator's input to the program's windows is dropped, and a press shows the dialog: nothing
    // is carried out late.
    // Not from inside this worker's own wait (InOwnWait): waiting there for the routine that
    // holds the page would never end. CBackgroundOperation refuses such a request.
    void Run(CProgress& progress, ProgressText text, std::function<void()> routine,
             int fixedWaitMs = 0);

    // UI thread. Whether the UI thread is inside this worker's own wait (Run's, before or
    // behind the dialog, or Wait's).
    bool InOwnWait() const { return inRun || waiting; }

    // Worker thread, from the routine. Shows the dialog unless it has been shown for this
    // routine already, and returns once it is up (or the page is going away), so that what the
    // operator is told is on the screen before the exchange it names.
    void RevealProgress();

    // Worker thread, from the routine: `work` runs on the UI thread once the routine has ended
    // (Running is false by then), before anything that waits for the routine goes on.
    void AfterRoutine(std::function<void()> work) { followUp = std::move(work); }

    // Any thread. Runs `work` later on the UI thread; dropped if the page is gone by then.
    void PostToUi(std::function<void()> work);

    // Whether the last routine is still at work (the dialog may have closed on Escape).
    bool Running() const { return !routineDone.load(); }

    // UI thread. Waits for the current worker: while its routine still runs, behind its
    // progress dialog shown again, through which the worker's hand-offs (message boxes) still
    // reach the UI thread. Returns whether the routine was still running. From inside this
    // worker's own wait it returns at once: the outer wait joins.
    bool Wait();

private:
    class InputGuard;
    void Guard(bool on);
    // UI thread: runs the event loop until the routine ends, asks for its dialog, a moment
    // passes or the operator presses somewhere.
    void WaitWithoutDialog();
    // UI thread: the operator pressed while the routine runs without its dialog.
    void ShowDialogForPress();
    void MarkRevealed();

    std::mutex contextLock;              // guards uiContext against PostToUi on the worker
    std::unique_ptr<QObject> uiContext;  // receiver of PostToUi work
    std::thread thread;
    std::function<void()> followUp;       // the routine's AfterRoutine; worker thread only
    std::atomic<bool> routineDone{true};  // set before the worker closes the dialog
    std::atomic<bool> finished{true};     // the worker has left pageLock
    CProgress* progress = nullptr;        // the dialog of the last routine
    std::unique_ptr<InputGuard> guard;    // filters input while a routine runs without its dialog
    bool guarding = false;
    bool waiting = false;                 // a Wait is showing the dialog again
    bool inRun = false;                   // Run waits for its routine
    QEventLoop* withoutDialog = nullptr;  // the loop of WaitWithoutDialog, while it runs

    std::mutex revealLock;
    std::condition_variable revealChanged;
    bool revealAsked = false;  // the routine asked for its dialog
    bool revealed = false;     // the dialog has been shown for the routine
    bool abandoned = false;    // the page is going away; a reveal waits no longer
};
