// The page's background operations: the work on the worker, the dialog only when the work asks
// for it or takes longer than a moment, the follow-up after the work, on the UI thread, also
// when Escape closed the progress dialog early, none after a refusal, and never for a page
// that is gone.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "background_operation.h"
#include "fake_clock.h"
#include "progress.h"
#include "round_button.h"
#include "send_click.h"

namespace {

void PressEscape(CProgress& progress) {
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
                   .work =
                       [&](OperationSteps&) {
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
                   .waitMs = 2000,
                   .work = [&order](OperationSteps& steps) {
                       order.push_back("send");
                       steps.Wait();
                       order.push_back("read back");
                   }});
    operation.WaitForWorker();
    EXPECT_EQ(fake.clock.Requests(), std::vector<int>{2000});
    EXPECT_EQ(order, (std::vector<const char*>{"send", "read back"}));
    EXPECT_TRUE(operation.Progress().ShowsCountdownForTest());
}

TEST(CommonBackgroundOperation, EscapeReturnsEarlyAndTheFollowUpWaitsForTheWorker) {
    QWidget page;
    CBackgroundOperation operation(&page);
    std::atomic<bool> release{false};
    std::atomic<bool> lockedDone{false};
    bool followUp = false;
    bool followUpAfterLocked = false;
    PressEscape(operation.Progress());
    operation.Run({.text = ProgressText::kProceeding,
                   .work =
                       [&](OperationSteps& steps) {
                           steps.ShowProgress();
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
    QCoreApplication::processEvents();
    EXPECT_FALSE(followUp);

    release = true;
    // The next action waits for the worker before it talks to the processor.
    operation.WaitForWorker();
    EXPECT_TRUE(followUp);
    EXPECT_TRUE(followUpAfterLocked);
    EXPECT_FALSE(operation.Running());
}

TEST(CommonBackgroundOperation, LaterStepsOfAnEscapedOperationWaitForTheFollowUp) {
    QWidget page;
    CBackgroundOperation operation(&page);
    std::vector<const char*> order;
    operation.Run({.text = ProgressText::kSwitchingInput,
                   .afterLock = [&order] { order.push_back("follow-up"); }});
    operation.ThenOnUi([&order] { order.push_back("later"); });
    EXPECT_EQ(order, (std::vector<const char*>{"follow-up", "later"}));

    order.clear();
    std::atomic<bool> release{false};
    PressEscape(operation.Progress());
    operation.Run({.text = ProgressText::kSwitchingInput,
                   .work =
                       [&release](OperationSteps& steps) {
                           steps.ShowProgress();
                           while (!release) {
                               std::this_thread::sleep_for(std::chrono::milliseconds(1));
                           }
                       },
                   .afterLock = [&order] { order.push_back("follow-up"); }});
    operation.ThenOnUi([&order] { order.push_back("later"); });
    EXPECT_TRUE(order.empty());
    release = true;
    operation.WaitForWorker();
    EXPECT_EQ(order, (std::vector<const char*>{"follow-up", "later"}));
}

// Counts the times the dialog appeared.
struct ShownCount {
    explicit ShownCount(CProgress& progress) {
        QObject::connect(&progress, &CProgress::shownToOperator, &progress, [this] { ++count; });
    }
    std::atomic<int> count{0};
};

// A plain send (one frame and its pause) runs on the worker without a flash of the dialog,
// while the UI thread goes on with its events; the follow-up and later steps still come in
// order.
TEST(CommonBackgroundOperation, APlainSendShowsNoDialogAndTheUiThreadRunsMeanwhile) {
    QWidget page;
    CBackgroundOperation operation(&page);
    ShownCount shown(operation.Progress());
    std::atomic<bool> uiRan{false};
    QTimer::singleShot(0, &page, [&uiRan] { uiRan = true; });
    std::vector<const char*> order;
    operation.Run({.work =
                       [&](OperationSteps&) {
                           // Ends only once the UI thread has run an event of its own.
                           while (!uiRan) {
                               std::this_thread::sleep_for(std::chrono::milliseconds(1));
                           }
                       },
                   .afterLock = [&order] { order.push_back("follow-up"); }});
    operation.ThenOnUi([&order] { order.push_back("later"); });
    EXPECT_EQ(order, (std::vector<const char*>{"follow-up", "later"}));
    EXPECT_EQ(shown.count, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(order.size(), 2u);
}

// The progress text is on the screen before the exchange it names; a routine that runs longer
// than a moment without asking shows it too.
TEST(CommonBackgroundOperation, TheDialogShowsWhenAskedForOrAfterAMoment) {
    QWidget page;
    CBackgroundOperation operation(&page);
    ShownCount shown(operation.Progress());
    int shownWhenAsked = -1;
    operation.Run({.work = [&](OperationSteps& steps) {
        steps.ShowProgress();
        shownWhenAsked = shown.count;
        steps.ShowProgress();  // once per operation
    }});
    operation.WaitForWorker();
    EXPECT_EQ(shownWhenAsked, 1);
    EXPECT_EQ(shown.count, 1);

    operation.Run({.work = [&](OperationSteps&) {
        while (shown.count < 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }});
    EXPECT_EQ(shown.count, 2);
}

// While an operation runs without its dialog the page looks idle: a click there is not carried
// out, now or later; the dialog comes up instead.
TEST(CommonBackgroundOperation, AClickDuringAnOperationWithoutDialogShowsItAndIsDropped) {
    QWidget page;
    auto* button = new QPushButton(&page);
    button->resize(80, 30);
    page.show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    CBackgroundOperation operation(&page);
    ShownCount shown(operation.Progress());
    QTimer::singleShot(0, button, [button] { SendClick(button); });
    operation.Run({.work = [&shown](OperationSteps&) {
        // Runs until the click has brought the dialog up.
        while (shown.count == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }});
    operation.WaitForWorker();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(clicks, 0);
}

// A press from assistive technology bypasses the input guard: one that reaches its button
// while an operation talks to the processor is dropped as a click is; one after it is not.
TEST(CommonBackgroundOperation, AScreenReaderPressDuringAnOperationIsDropped) {
    QWidget page;
    CRoundButtonStyle style;
    auto* button = new CRoundButton(&style, QStringLiteral("M2"), &page);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    const auto press = [button] {
        QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
    };
    CBackgroundOperation operation(&page);
    std::atomic<bool> pressDelivered{false};
    QTimer::singleShot(0, &page, [&] {
        press();
        // Queued behind the press, so it runs once the press has reached the button.
        QMetaObject::invokeMethod(
            &page, [&pressDelivered] { pressDelivered = true; }, Qt::QueuedConnection);
    });
    operation.Run({.work = [&pressDelivered](OperationSteps&) {
        while (!pressDelivered) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }});
    operation.WaitForWorker();
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);

    press();
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

// A refused operation (a busy processor, a value out of range) runs its refusal on the UI
// thread instead of the follow-up and the handler's later steps.
TEST(CommonBackgroundOperation, ARefusalReplacesTheFollowUpAndTheLaterSteps) {
    QWidget page;
    CBackgroundOperation operation(&page);
    std::vector<const char*> order;
    bool refusalOnUi = false;
    operation.Run({.work =
                       [&](OperationSteps& steps) {
                           steps.Refuse([&] {
                               refusalOnUi = QThread::currentThread() ==
                                             QCoreApplication::instance()->thread();
                               order.push_back("refusal");
                           });
                       },
                   .afterLock = [&order] { order.push_back("follow-up"); }});
    operation.ThenOnUi([&order] { order.push_back("later"); });
    operation.WaitForWorker();
    EXPECT_TRUE(refusalOnUi);
    EXPECT_EQ(order, std::vector<const char*>{"refusal"});

    order.clear();
    operation.Run({.afterLock = [&order] { order.push_back("follow-up"); }});
    operation.ThenOnUi([&order] { order.push_back("later"); });
    EXPECT_EQ(order, (std::vector<const char*>{"follow-up", "later"}));
}

// A posted event of the page (a canvas notification) that reaches it inside a running
// operation's wait, before or behind the dialog, neither hangs there nor starts an exchange:
// its Run and later steps are refused, its wait returns at once, and what it asks for when
// idle runs once the running operation is done.
TEST(CommonBackgroundOperation, ARequestPostedIntoTheRunningWaitIsRefusedWithoutAHang) {
    for (const bool behindDialog : {false, true}) {
        SCOPED_TRACE(behindDialog ? "behind the dialog" : "before the dialog");
        QWidget page;
        CBackgroundOperation operation(&page);
        std::atomic<bool> requestDone{false};
        bool refused = false;
        bool nestedRan = false;
        std::vector<const char*> order;
        const auto request = [&] {
            EXPECT_TRUE(operation.InOwnWait());
            operation.WaitForWorker();
            refused = !operation.Run({.work = [&nestedRan](OperationSteps&) { nestedRan = true; }});
            operation.ThenOnUi([&order] { order.push_back("refused later step"); });
            operation.WhenIdle([&order] { order.push_back("when idle"); });
            requestDone = true;
        };
        if (behindDialog) {
            QObject::connect(&operation.Progress(), &CProgress::shownToOperator, &page,
                             [&page, request] { QTimer::singleShot(0, &page, request); });
        } else {
            QTimer::singleShot(0, &page, request);
        }
        operation.Run({.work =
                           [&](OperationSteps& steps) {
                               if (behindDialog) {
                                   steps.ShowProgress();
                               }
                               while (!requestDone) {
                                   std::this_thread::sleep_for(std::chrono::milliseconds(1));
                               }
                           },
                       .afterLock = [&order] { order.push_back("follow-up"); }});
        operation.ThenOnUi([&order] { order.push_back("later step"); });
        EXPECT_FALSE(operation.InOwnWait());
        QCoreApplication::processEvents();
        EXPECT_TRUE(refused);
        EXPECT_FALSE(nestedRan);
        EXPECT_EQ(order, (std::vector<const char*>{"follow-up", "later step", "when idle"}));
    }
}

TEST(CommonBackgroundOperation, NoFollowUpForAPageThatIsGone) {
    auto page = std::make_unique<QWidget>();
    auto operation = std::make_unique<CBackgroundOperation>(page.get());
    std::atomic<bool> release{false};
    bool followUp = false;
    PressEscape(operation->Progress());
    operation->Run({.text = ProgressText::kGettingData,
                    .work =
                        [&](OperationSteps& steps) {
                            steps.ShowProgress();
                            while (!release) {
                                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                            }
                        },
                    .afterLock = [&] { followUp = true; }});
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release = true;
    });
    // Closing the page waits for the worker, whose follow-up must not touch it.
    operation.reset();
    page.reset();
    releaser.join();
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
    operation.Run({.text = ProgressText::kSwitchingInput, .work = [&](OperationSteps& steps) {
                       steps.ShowProgress();
                       while (!release) {
                           std::this_thread::sleep_for(std::chrono::milliseconds(1));
                       }
                       firstDone = true;
                   }});
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release = true;
    });
    operation.Run({.text = ProgressText::kSwitchingInput,
                   .work = [&](OperationSteps&) { secondSawFirstDone = firstDone; }});
    releaser.join();
    operation.WaitForWorker();
    EXPECT_TRUE(secondSawFirstDone);
}

}  // namespace
