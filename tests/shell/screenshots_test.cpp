/*
 * Grabs widgets as images and compares each with a stored picture, one row of a case table at a
 * time. The main window cases go through the whole cycle of simulator, settings, open and restart
 * for each row, so the connection state is real. The dialog cases need no simulator: they share
 * one local link whose language is changed between dialogs.
 */
#include <QTimer>

#include "main_window_fixture.h"
#include "screenshot_dir.h"

namespace {

// Renders the main window and the progress dialog in both languages and compares them with
// the pictures of docs/screenshots.
class ScreenshotTest : public MainWindowTest {
protected:
    static void Save(QWidget* widget, const QString& name) {
        ExpectStoredScreenshot(widget->grab().toImage(), name);
    }
};

TEST_F(ScreenshotTest, MainWindowInBothLanguages) {
    const struct {
        int language;
        int connectFlag;
        const char* name;
    } cases[] = {
        {0, 1, "main_window_en"},
        {1, 1, "main_window_zh"},
        {0, 0, "main_window_en_disconnected"},
        {1, 0, "main_window_zh_disconnected"},
    };
    for (const auto& c : cases) {
        StartSimulator(c.language);
        WriteSettings(c.connectFlag, c.language);
        Open();
        // Stops before the grab if the link is not in the state the row asks for, since the
        // picture would then be compared under the wrong name.
        ASSERT_EQ(theLink->connected, c.connectFlag);
        Save(window.get(), QString::fromLatin1(c.name));
        Restart();
    }
}

TEST_F(ScreenshotTest, ProgressDialogInBothLanguages) {
    ProcessorLink link;
    theLink = &link;
    const struct {
        int language;
        ProgressText text;
        int waitMs;
        const char* name;
    } cases[] = {
        {0, ProgressText::kConnecting, 0, "progress_en"},
        {1, ProgressText::kConnecting, 0, "progress_zh"},
        {0, ProgressText::kChangingResolution, 30000, "progress_countdown_en"},
        {1, ProgressText::kVgaChecking, 60000, "progress_countdown_zh"},
    };
    for (const auto& c : cases) {
        link.language = c.language;
        CProgress progress;
        // Queued before ShowProgress, because the zero timer fires only when events are processed;
        // the grab then sees the dialog while it is shown.
        QTimer::singleShot(0, &progress, [&] {
            Save(&progress, QString::fromLatin1(c.name));
            progress.CloseProgress();
        });
        progress.ShowProgress(c.text, c.waitMs);
    }
    // The global must not outlive the local link it points to.
    theLink = nullptr;
}

}  // namespace
