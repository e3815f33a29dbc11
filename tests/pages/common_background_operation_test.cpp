// The page's background operations: the follow-up after the locked steps, on the UI thread,
// also when Escape closed the progress dialog early, and never for a page that is gone.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "common/background_operation.h"
#include "fake_clock.h"
#include "progress.h"

namespace {

// Runs a page's background operations with a real worker thread and checks on which thread, and in
// what order, their steps arrive. Run shows the progress dialog on the UI thread while the worker
// does its steps, and the follow-up comes back to the UI thread. PressEscape has to be called
// before Run, because its timer can only fire inside the event loop that Run enters. Several tests
// hold the worker in a loop on an atomic release flag, which makes "still running" a fixed state
// and not a matter of timing. Plain variables that a worker writes are read after WaitForWorker.
void PressEscape(CProgress& progress) {
    // The dialog is the timer's context object, so the key press is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(20, &progress, [&progress] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&progress, &escape);
    });
}

// Whether the follow-up runs before Run returns depends on whether the worker ended before
// the dialog opened; what is certain is the order of locked steps, follow-up and later steps.
TEST(CommonBackgroundOperation, FollowUpRunsOnTheUiThreadAfterTheLockedSteps) {
    QWidget page;
    CBackgroundOperation operation(&page);
    std::vector<const char*> order;
    std::atomic<bool> lockedOnWorker{false};
    bool followUpOnUi = false;
    operation.Run({.text = ProgressText::kSwitchingInput,
                   .send =
                       [&] {
                           // The thread is compared inside the step itself, since currentThread
                           // answers for whichever thread calls it. The application object lives
                           // on the UI thread.
                           lockedOnWorker =
                               QThread::currentThread() != QCoreApplication::instance()->thread();
                           order.push_back("locked");
                       },
                   .afterLock =
                       [&] {
                           followUpOnUi =
                               QThread::currentThread() == QCoreApplication::instance()->thread();
                           order.push_back("follow-up");
                       }});
    operation.ThenOnUi([&] { order.push_back("then"); });
    // Both threads append to the plain vector, so it may be read only once the worker has ended
    // and the follow-up has been delivered.
    operation.WaitForWorker();
    EXPECT_TRUE(lockedOnWorker);
    EXPECT_TRUE(followUpOnUi);
    EXPECT_EQ(order, (std::vector<const char*>{"locked", "follow-up", "then"}));
}

// The wait is stated once: what the worker sleeps is what the dialog counts down.
TEST(CommonBackgroundOperation, TheWorkerSleepsTheWaitTheDialogCountsDown) {
    ScopedFakeClock fake;
    QWidget page;
    CBackgroundOperation operation(&page);
    std::vector<const char*> order;
    operation.Run({.text = ProgressText::kProceeding,
                   .send = [&order] { order.push_back("send"); },
                   .waitMs = 2000,
                   .readBack = [&order] { order.push_back("read back"); }});
    operation.WaitForWorker();
    // The list must hold one entry of 2000. A wait cut into slices, such as 1000 and 1000, would
    // fail just like a wait that was left out.
    EXPECT_EQ(fake.clock.Requests(), std::vector<int>{2000});
    EXPECT_EQ(order, (std::vector<const char*>{"send", "read back"}));
    EXPECT_TRUE(operation.Progress().ShowsCountdownForTest());
}

// The worker loops until release is set, and that happens only after Run has returned. Escape is
// therefore what lets Run return at all; without it the test would hang.
TEST(CommonBackgroundOperation, EscapeReturnsEarlyAndTheFollowUpWaitsForTheWorker) {
    QWidget page;
    CBackgroundOperation operation(&page);
    std::atomic<bool> release{false};
    std::atomic<bool> lockedDone{false};
    bool followUp = false;
    bool followUpAfterLocked = false;
    PressEscape(operation.Progress());
    operation.Run({.text = ProgressText::kProceeding,
                   .send =
                       [&] {
                           while (!release) {
                               std::this_thread::sleep_for(std::chrono::milliseconds(1));
                           }
                           lockedDone = true;
                       },
                   .afterLock =
                       [&] {
                           followUp = true;
                           followUpAfterLocked = lockedDone;
                       }});
    EXPECT_TRUE(operation.Running());
    // Gives a follow-up that was queued too early its chance to run. Without this call the next
    // check would pass even for one wrongly waiting in the queue.
    QCoreApplication::processEvents();
    EXPECT_FALSE(followUp);

    release = true;
    // The next action waits for the worker before it talks to the processor.
    operation.WaitForWorker();
    // No events are processed by the test after the release, so WaitForWorker itself has to
    // deliver the follow-up before it returns.
    EXPECT_TRUE(followUp);
    EXPECT_TRUE(followUpAfterLocked);
    EXPECT_FALSE(operation.Running());
}

TEST(CommonBackgroundOperation, LaterStepsOfAnEscapedOperationWaitForTheFollowUp) {
    QWidget page;
    CBackgroundOperation operation(&page);
    std::vector<const char*> order;
    // With neither a send step nor Escape, both entries must be present as soon as ThenOnUi
    // returns, without a call to WaitForWorker.
    operation.Run({.text = ProgressText::kSwitchingInput,
                   .afterLock = [&order] { order.push_back("follow-up"); }});
    operation.ThenOnUi([&order] { order.push_back("later"); });
    EXPECT_EQ(order, (std::vector<const char*>{"follow-up", "later"}));

    order.clear();
    std::atomic<bool> release{false};
    PressEscape(operation.Progress());
    operation.Run({.text = ProgressText::kSwitchingInput,
                   .send =
                       [&release] {
                           while (!release) {
                               std::this_thread::sleep_for(std::chrono::milliseconds(1));
                           }
                       },
                   .afterLock = [&order] { order.push_back("follow-up"); }});
    // The worker is still held here, so this step has to be kept for later. Running it at once
    // would put "later" ahead of "follow-up".
    operation.ThenOnUi([&order] { order.push_back("later"); });
    EXPECT_TRUE(order.empty());
    release = true;
    operation.WaitForWorker();
    EXPECT_EQ(order, (std::vector<const char*>{"follow-up", "later"}));
}

// Keeps the UI thread inside the progress dialog's set-up, before the dialog opens, until the
// worker has finished: the close then comes before there is a dialog to close.
class HoldBeforeTheDialogOpens : public QObject {
public:
    HoldBeforeTheDialogOpens(CProgress& progress, const CBackgroundOperation& operation)
        : progress(progress), operation(operation) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sees the events of the whole application, so it is narrowed to direct
        // children of the dialog. The held flag makes it block once, however many children are
        // shown.
        if (!held && event->type() == QEvent::ShowToParent && watched->parent() == &progress) {
            held = true;
            // This loop blocks the UI thread and processes no events, so Running must turn false
            // without any help from that thread.
            while (operation.Running()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The close request follows the worker's last step.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // False passes the event on, so the dialog's set-up continues normally after the pause.
        return false;
    }

    // Read by the test to prove that the pause took place; otherwise it could pass without having
    // reached the case it is about.
    bool held = false;

private:
    CProgress& progress;
    const CBackgroundOperation& operation;
};

TEST(CommonBackgroundOperation, LaterStepsFollowTheFollowUpAlsoWhenTheDialogNeverOpened) {
    QWidget page;
    CBackgroundOperation operation(&page);
    HoldBeforeTheDialogOpens hold(operation.Progress(), operation);
    // Installed on the application because the dialog's children need not be known here. It is
    // removed again before the checks, while the filter object still exists.
    QCoreApplication::instance()->installEventFilter(&hold);
    std::vector<const char*> order;
    // A known wait gives the dialog its countdown, whose set-up the filter holds.
    operation.Run({.text = ProgressText::kSwitchingInput, .waitMs = 1000, .afterLock = [&order] {
                       order.push_back("follow-up");
                   }});
    operation.ThenOnUi([&order] { order.push_back("later"); });
    QCoreApplication::instance()->removeEventFilter(&hold);
    EXPECT_TRUE(hold.held);
    EXPECT_EQ(order, (std::vector<const char*>{"follow-up", "later"}));
    // Catches a second delivery: a follow-up or later step still queued would run now and raise
    // the size above 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(order.size(), 2u);
}

// Page and operation are held by pointers so that the test can destroy them in a chosen order, the
// operation first and then the page it was given.
TEST(CommonBackgroundOperation, NoFollowUpForAPageThatIsGone) {
    auto page = std::make_unique<QWidget>();
    auto operation = std::make_unique<CBackgroundOperation>(page.get());
    std::atomic<bool> release{false};
    bool followUp = false;
    PressEscape(operation->Progress());
    operation->Run({.text = ProgressText::kGettingData,
                    .send =
                        [&] {
                            while (!release) {
                                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                            }
                        },
                    .afterLock = [&] { followUp = true; }});
    // Destroying the operation blocks the UI thread until the worker ends, so another thread has
    // to set the flag. The 30 ms give the destruction time to begin while the worker is still
    // held.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release = true;
    });
    // Closing the page waits for the worker, whose follow-up must not touch it.
    operation.reset();
    page.reset();
    releaser.join();
    // A follow-up left in the queue would run here and set the flag, which is still in scope.
    QCoreApplication::processEvents();
    EXPECT_FALSE(followUp);
}

TEST(CommonBackgroundOperation, ASecondOperationStartsAfterTheFirstHasEnded) {
    QWidget page;
    CBackgroundOperation operation(&page);
    std::atomic<bool> release{false};
    std::atomic<bool> firstDone{false};
    bool secondSawFirstDone = false;
    PressEscape(operation.Progress());
    operation.Run({.text = ProgressText::kSwitchingInput, .send = [&] {
                       while (!release) {
                           std::this_thread::sleep_for(std::chrono::milliseconds(1));
                       }
                       firstDone = true;
                   }});
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release = true;
    });
    // Called while the first worker is normally still looping. The step samples firstDone as it
    // starts, so it sees true only if this Run waited for the first operation to end.
    operation.Run(
        {.text = ProgressText::kSwitchingInput, .send = [&] { secondSawFirstDone = firstDone; }});
    releaser.join();
    operation.WaitForWorker();
    EXPECT_TRUE(secondSawFirstDone);
}

}  // namespace
