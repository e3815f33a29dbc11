#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "progress.h"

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
    // on a new thread inside pageLock, shows `progress` modally with `textIndex` and returns
    // once the dialog has closed: the routine finished, or the operator pressed Escape. After
    // an Escape, until the routine ends, the operator's input to the program's windows is
    // dropped, and pressing anywhere shows the dialog again: nothing is carried out late.
    void Run(CProgress& progress, ProgressText text, std::function<void()> routine,
             int fixedWaitMs = 0);

    // Any thread. Runs `work` later on the UI thread; dropped if the page is gone by then.
    void PostToUi(std::function<void()> work);

    // Whether the last routine is still at work (the dialog may have closed on Escape).
    bool Running() const { return !routineDone.load(); }

    // UI thread. Waits for the current worker: while its routine still runs, behind its
    // progress dialog shown again, through which the worker's hand-offs (message boxes) still
    // reach the UI thread. Returns whether the routine was still running.
    bool Wait();

private:
    class InputGuard;
    void Guard(bool on);

    std::mutex contextLock;              // guards uiContext against PostToUi on the worker
    std::unique_ptr<QObject> uiContext;  // receiver of PostToUi work
    std::thread thread;
    std::atomic<bool> routineDone{true};  // set before the worker closes the dialog
    std::atomic<bool> finished{true};     // the worker has left pageLock
    CProgress* progress = nullptr;        // the dialog of the last routine
    std::unique_ptr<InputGuard> guard;    // filters input while a routine runs without its dialog
    bool guarding = false;
    bool waiting = false;  // a Wait is showing the dialog again
};
