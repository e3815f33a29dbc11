#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "message_box.h"
#include "processor_link.h"
#include "progress.h"
#include "worker.h"

namespace {

// Counts how often the progress dialog appears and runs `onShow` each time.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(CProgress& watched) : progress(&watched) {
        watched.installEventFilter(this);
    }
    // The dialog may go first, as when a page is reset under the watch; the QPointer is then null
    // and there is no filter left to remove.
    ~ShowWatch() override {
        if (progress) {
            progress->removeEventFilter(this);
        }
    }
    // Runs before the dialog handles its own show event. A hook that needs the dialog fully shown
    // therefore queues a zero timer instead of acting directly.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            ++shows;
            if (onShow) {
                onShow();
            }
        }
        // False passes the event on; true would keep it from the dialog.
        return false;
    }
    QPointer<CProgress> progress;
    // Atomic because a routine on the worker thread polls it while the UI thread counts.
    std::atomic<int> shows{0};
    std::function<void()> onShow;
};

class ProgressTest : public testing::Test {
protected:
    void SetUp() override {
        link = std::make_unique<ProcessorLink>();
        theLink = link.get();
    }
    // Clears the global before the fixture's destructor frees the link, so it does not dangle
    // between tests.
    void TearDown() override { theLink = nullptr; }
    std::unique_ptr<ProcessorLink> link;
};

TEST(ProgressTexts, ByIndexAndLanguage) {
    // The last three rows lie just outside the indexes that have a text: 0, 15 and -1 give
    // "Static", whatever the language.
    const struct {
        int index;
        int language;
        const char* text;
    } cases[] = {
        {1, 0, "Connecting device................."},
        {1, 1, "连接设备中................"},
        {2, 0, "Changing resolution and App. Mode"},
        {5, 1, "正在初始化设备"},
        {8, 0, "VGA checking"},
        {9, 0, "PIP openning"},
        {11, 0, "Getting data"},
        {13, 1, "正在切换信号"},
        {14, 0, "Proceeding......."},
        {14, 2, "处理中......."},  // any non-zero language is Chinese
        {0, 0, "Static"},
        {15, 1, "Static"},
        {-1, 0, "Static"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CProgress::Text(c.index, c.language), QString::fromUtf8(c.text))
            << "index " << c.index << " language " << c.language;
    }
    // Indexes 4 and 11 share one text in both languages.
    for (int language : {0, 1}) {
        EXPECT_EQ(CProgress::Text(4, language), CProgress::Text(11, language));
    }
}

TEST_F(ProgressTest, ShowsTheLanguageTheLinkHoldsWhenShown) {
    CProgress progress;
    CWorker worker;
    link->language = 1;
    QString seen;
    ShowWatch watch(progress);
    watch.onShow = [&] { seen = progress.ShownTextForTest(); };
    // The operation changes the language, as a status read can; the text stays.
    worker.Run(progress, ProgressText::kSwitchingInput, [&] { link->language = 0; });
    // The link holds 0 by now; the dialog keeps the 1 it read when the operation began.
    EXPECT_EQ(progress.language, 1);
    EXPECT_EQ(progress.textIndex, 13);
    // The routine is so short that its close can come before the dialog appears. Then there is no
    // show and `seen` stays empty, so it is compared only after a show.
    if (watch.shows > 0) {
        EXPECT_EQ(seen, QStringLiteral("正在切换信号"));
    }
    EXPECT_EQ(progress.ShownTextForTest(), QStringLiteral("正在切换信号"));
}

TEST_F(ProgressTest, CloseBeforeShowIsRemembered) {
    CProgress progress;
    ShowWatch watch(progress);
    // PrepareProgress starts the operation, so the close that follows counts for it even though
    // nothing is visible yet. ShowProgress then has to return without showing; if the close were
    // lost, it would wait here with nobody to end it.
    progress.PrepareProgress();
    progress.CloseProgress();
    progress.ShowProgress(ProgressText::kConnecting);
    EXPECT_EQ(watch.shows, 0);
    EXPECT_FALSE(progress.isVisible());

    // Used up: the next operation shows its dialog again until it is closed.
    QTimer::singleShot(20, &progress, [&] { progress.CloseProgress(); });
    progress.ShowProgress(ProgressText::kConnecting);
    EXPECT_EQ(watch.shows, 1);
    EXPECT_FALSE(progress.isVisible());
}

TEST_F(ProgressTest, WorkerEndingAtOnceLeavesNoDialogOpen) {
    CProgress progress;
    CWorker worker;
    // An empty routine races its close against the show, and repeated runs give both orders a
    // chance. A close lost in that race would leave the dialog up and Run waiting.
    for (int i = 0; i < 50; ++i) {
        worker.Run(progress, ProgressText::kGettingData, [] {});
        ASSERT_FALSE(progress.isVisible()) << "run " << i;
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "run " << i;
    }
}

TEST_F(ProgressTest, RoutineHoldsPageLock) {
    CProgress progress;
    CWorker worker;
    bool lockedInside = false;
    worker.Run(progress, ProgressText::kConnecting, [&] {
        // The lock is probed from a further thread: try_lock on the thread that already holds it
        // is undefined for a plain mutex and succeeds on a recursive one. `get` waits for the
        // answer, so the probe ends while the routine is still inside.
        lockedInside = !std::async(std::launch::async, [&] {
                            const bool got = worker.pageLock.try_lock();
                            if (got) {
                                worker.pageLock.unlock();
                            }
                            return got;
                        }).get();
    });
    EXPECT_TRUE(lockedInside);
    EXPECT_FALSE(worker.Running());
    // Waiting on a worker that has already finished must return, and the lock must be free
    // afterwards.
    worker.Wait();
    EXPECT_TRUE(worker.pageLock.try_lock());
    worker.pageLock.unlock();
}

// Escape ends the wait early; the worker runs to its end, and its late close does not cut the
// next operation short.
TEST_F(ProgressTest, EscapeClosesEarlyWhileWorkerGoesOn) {
    CProgress progress;
    CWorker worker;
    ShowWatch watch(progress);
    watch.onShow = [&] {
        // Deferred out of the show event, so that Escape arrives once the dialog is up and its
        // event loop is running.
        QTimer::singleShot(0, &progress, [&] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&progress, &escape);
        });
    };
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> routineEnded{false};
    // The routine blocks until `release` is set, which happens only after Run has returned. Run
    // can therefore come back only because Escape closed the dialog, and the three checks below
    // see a routine still in progress.
    worker.Run(progress, ProgressText::kProceeding, [&] {
        released.wait();
        routineEnded = true;
    });
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(worker.Running());
    EXPECT_FALSE(routineEnded);
    release.set_value();
    worker.Wait();
    EXPECT_TRUE(routineEnded);

    // The next operation's dialog is really shown: the routine waits until it is.
    watch.onShow = {};
    // Holds 1 from the first run, so the routine below spins until the count reaches 2. Were the
    // first run's late close applied to this one, the dialog would not appear and the loop would
    // not end.
    std::atomic<int> showsBefore{watch.shows.load()};
    worker.Run(progress, ProgressText::kGettingData, [&] {
        while (watch.shows.load() == showsBefore.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_EQ(watch.shows, showsBefore + 1);
    EXPECT_FALSE(progress.isVisible());
}

// Each time it appears, over the middle of its owner, wherever the owner went in between.
TEST_F(ProgressTest, AppearsCentredOverItsOwnerEveryTime) {
    QWidget owner;
    owner.resize(400, 300);
    CProgress progress(&owner);
    QPoint shownAt;
    ShowWatch watch(progress);
    watch.onShow = [&] {
        // Reads the position after the show has been handled, then closes the dialog so that
        // ShowProgress returns.
        QTimer::singleShot(0, &progress, [&] {
            shownAt = progress.geometry().center();
            progress.CloseProgress();
        });
    };
    const QRect available = owner.screen()->availableGeometry();
    for (const QPoint& corner : {available.topLeft() + QPoint(50, 60),
                                 available.topLeft() + QPoint(250, 120), available.topLeft()}) {
        owner.move(corner);
        owner.show();
        QApplication::processEvents();
        progress.move(available.topLeft());  // where a window manager may leave it
        progress.ShowProgress(ProgressText::kGettingData);
        // One pixel is allowed because QRect halves in whole numbers: a 400 x 300 rectangle
        // starting at (50, 60) has its centre at (249, 209), from 50 + 449 and 60 + 359.
        EXPECT_LE((shownAt - owner.geometry().center()).manhattanLength(), 1)
            << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(watch.shows, 3);
}

TEST_F(ProgressTest, CountdownThatRanOutShowsABusyBarInsteadOfZeroSeconds) {
    // The read-back after the fixed wait still runs behind the dialog.
    CProgress progress;
    // Starts non-empty, so an empty result proves that the timer ran and read the dialog.
    QString countdown = QStringLiteral("unset");
    QTimer::singleShot(300, &progress, [&] {
        countdown = progress.CountdownTextForTest();
        progress.CloseProgress();
    });
    // The wait is 1 ms, long over when the timer above reads the countdown at 300 ms.
    progress.ShowProgress(ProgressText::kChangingResolution, 1);
    EXPECT_TRUE(countdown.isEmpty()) << countdown.toStdString();
}

TEST_F(ProgressTest, KnownWaitShowsSecondsLeft) {
    CProgress progress;
    // Without a known wait: no countdown, at the plain height. Asked before and after the
    // countdowns, so that a countdown is not left over for the next operation.
    const auto showPlain = [&] {
        bool shown = true;
        QTimer::singleShot(0, &progress, [&] {
            shown = progress.ShowsCountdownForTest();
            progress.CloseProgress();
        });
        progress.ShowProgress(ProgressText::kGettingData);
        EXPECT_FALSE(shown);
        return progress.height();
    };
    const int plainHeight = showPlain();
    const struct {
        int language;
        int waitMs;
        const char* text;
    } cases[] = {{0, 30000, "30 s left"}, {1, 60000, "剩余 60 秒"}, {0, 5000, "5 s left"}};
    for (const auto& c : cases) {
        link->language = c.language;
        QString countdown;
        bool shown = false;
        QTimer::singleShot(0, &progress, [&] {
            shown = progress.ShowsCountdownForTest();
            countdown = progress.CountdownTextForTest();
            progress.CloseProgress();
        });
        progress.ShowProgress(ProgressText::kChangingResolution, c.waitMs);
        EXPECT_TRUE(shown);
        EXPECT_EQ(countdown, QString::fromUtf8(c.text));
        EXPECT_GT(progress.height(), plainHeight);
        EXPECT_EQ(progress.ShownTextForTest(), CProgress::Text(2, c.language));
    }
    EXPECT_EQ(showPlain(), plainHeight);
}

// A page closed while its worker runs waits for the worker; a message box the worker shows
// meanwhile still gets through, and follow-ups for the gone page are dropped.
TEST_F(ProgressTest, PageClosedWhileWorkerRunsWaitsForIt) {
    // Members are destroyed in reverse order, so the worker goes first and waits for its routine
    // while `result` and `progress` still exist. Declared earlier, it would outlive what the
    // routine uses.
    struct Page {
        CProgress progress;
        int result = 0;
        CWorker worker;
    };
    std::vector<MessageRecord> messages;
    SetMessageSink([&](const MessageRecord& record) { messages.push_back(record); });
    auto page = std::make_unique<Page>();
    ShowWatch watch(page->progress);
    watch.onShow = [&] {
        QTimer::singleShot(0, &page->progress, [&] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&page->progress, &escape);
        });
    };
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool followUpRan = false;
    Page* raw = page.get();
    // The routine outlives Run, so it holds its own copy of the future and the raw pointer; `page`
    // itself already reads null while the destructor waits.
    raw->worker.Run(raw->progress, ProgressText::kInitSystem, [raw, released, &followUpRan] {
        released.wait();
        ShowMessage(nullptr, QStringLiteral("from the worker"), false);
        raw->result = 7;
        raw->worker.PostToUi([&followUpRan] { followUpRan = true; });
    });
    ASSERT_TRUE(raw->worker.Running());
    watch.onShow = {};
    // page.reset() blocks this thread until the routine ends, so another thread has to release it.
    // The 20 ms make it likely that the destructor is already waiting by then.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release.set_value();
    });
    page.reset();
    releaser.join();
    // Gives a follow-up that was wrongly kept its chance to run before the flag is checked.
    QApplication::processEvents();
    // The sink refers to the local vector and must be gone before the test returns.
    SetMessageSink(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("from the worker"));
    EXPECT_EQ(messages[0].title, QStringLiteral("System information"));
    EXPECT_FALSE(followUpRan);
}

}  // namespace

namespace {

// A reader hears the seconds left at the start, every ten seconds and at five, not at every
// tick of the bar.
TEST(ProgressTexts, SecondsLeftToldAtTheStartEveryTenSecondsAndAtFive) {
    const struct {
        int fromSeconds;
        std::vector<int> told;
    } cases[] = {{30, {30, 20, 10, 5}}, {7, {7, 5}}, {5, {5}}, {1, {1}}, {25, {25, 20, 10, 5}}};
    for (const auto& c : cases) {
        std::vector<int> told;
        // -1 stands for nothing told yet, which makes the starting second count. From 7 the loop
        // tells 7, skips 6, tells 5 and then stays silent; 0 is not told although it is a multiple
        // of ten.
        int last = -1;
        for (int seconds = c.fromSeconds; seconds >= 0; --seconds) {
            // Several ticks fall in one second.
            for (int tick = 0; tick < 5; ++tick) {
                if (CProgress::TellsSecondsLeft(seconds, last)) {
                    told.push_back(seconds);
                    // Remembering the second just told silences its remaining four ticks.
                    last = seconds;
                }
            }
        }
        EXPECT_EQ(told, c.told) << c.fromSeconds;
    }
}

// The dialog is named by its text and its bar by its job; the countdown and, as the dialog
// closes, the end of the operation are its description, in the language it shows.
TEST_F(ProgressTest, NamedByItsTextAndTellsTheCountdownAndTheEnd) {
    const struct {
        int language;
        const char* bar;
        const char* left;
        const char* done;
    } cases[] = {{0, "Progress", "30 s left", "done"}, {1, "进度", "剩余 30 秒", "完成"}};
    // One dialog serves both rounds, so the second also shows that the countdown replaces the
    // "done" left by the first.
    CProgress progress;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        link->language = c.language;
        QString name, description, barName;
        QTimer::singleShot(0, &progress, [&] {
            QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&progress);
            name = dialog->text(QAccessible::Name);
            description = dialog->text(QAccessible::Description);
            // Finds the bar by role, so the order of the dialog's children does not matter.
            for (int i = 0; i < dialog->childCount(); ++i) {
                if (dialog->child(i)->role() == QAccessible::ProgressBar) {
                    barName = dialog->child(i)->text(QAccessible::Name);
                }
            }
            progress.CloseProgress();
        });
        progress.ShowProgress(ProgressText::kChangingResolution, 30000);
        EXPECT_EQ(name, CProgress::Text(ProgressText::kChangingResolution, c.language));
        EXPECT_EQ(barName, QString::fromUtf8(c.bar));
        EXPECT_EQ(description, QString::fromUtf8(c.left));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&progress)->text(QAccessible::Description),
                  QString::fromUtf8(c.done));
    }
    // Without a countdown the next operation starts with nothing told.
    QString description = QStringLiteral("unset");
    // The last round left its end text as the description; the new show has to clear it.
    QTimer::singleShot(0, &progress, [&] {
        description = progress.accessibleDescription();
        progress.CloseProgress();
    });
    progress.ShowProgress(ProgressText::kGettingData);
    EXPECT_TRUE(description.isEmpty()) << description.toStdString();
}

}  // namespace
