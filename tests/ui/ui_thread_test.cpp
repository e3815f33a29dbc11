// Hand-offs from a worker to the UI thread: in order, on the UI thread, dropped for a context
// that is gone, and (under ThreadSanitizer) ordered after what the worker wrote before.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <memory>
#include <thread>
#include <vector>

#include "ui_thread.h"

namespace {

bool OnUiThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

TEST(UiThread, PostedWorkRunsLaterInOrderOnTheUiThreadAfterTheWorkersWrites) {
    int written = 0;  // plain: only the hand-off orders the two threads
    std::vector<int> seen;
    bool allOnUi = true;
    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i) {
            written = i;
            PostToUiThread(nullptr, [&, i] {
                allOnUi = allOnUi && OnUiThread();
                seen.push_back(written >= i ? i : -i);
            });
        }
    });
    worker.join();
    EXPECT_TRUE(seen.empty()) << "later, not at once";
    RunPostedUiWork();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(allOnUi);
}

TEST(UiThread, WorkForAContextThatIsGoneIsDropped) {
    auto context = std::make_unique<QObject>();
    bool ran = false;
    std::thread worker([&] { PostToUiThread(context.get(), [&] { ran = true; }); });
    worker.join();
    context.reset();
    QCoreApplication::processEvents();
    RunPostedUiWork();
    EXPECT_FALSE(ran);
}

TEST(UiThread, RunOnUiThreadReturnsOnceTheWorkHasRun) {
    int result = 0;
    bool ranOnUi = false;
    QEventLoop loop;
    std::thread worker([&] {
        RunOnUiThread([&] {
            ranOnUi = OnUiThread();
            result = 42;
        });
        const int seen = result;  // visible here without any other synchronisation
        PostToUiThread(nullptr, [&loop, seen] { loop.exit(seen); });
    });
    EXPECT_EQ(loop.exec(), 42);
    worker.join();
    EXPECT_TRUE(ranOnUi);
}

}  // namespace
