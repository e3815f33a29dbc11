#pragma once

#include <QTest>

#include "common_page_fixture.h"
#include "diagram_button.h"
#include "multi_image/multi_image_page.h"

// The Multi-image page opened on a simulated processor in App. Mode 5 (index 4) or 6 (5).
class OverlapFixture : public ModePageFixture<COverlap> {
protected:
    void Open(int appMode, SimOptions options = {},
              const std::function<void(SimState&)>& prepare = {}) {
        options.appMode = appMode;
        ConnectSim(options, prepare);
        ASSERT_EQ(link->appMode, appMode);
        OpenPage();
    }

    // Shows the page, so that the canvas paints and takes real input.
    void Show() {
        page->show();
        for (int i = 0; i < 100 && !(page->windowHandle() && page->windowHandle()->isExposed());
             ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_TRUE(page->windowHandle()->isExposed());
    }

    CRoundButton* Source(int image, int code) {
        return Button(QStringLiteral("source%1_%2").arg(image).arg(code));
    }
    QLineEdit* Field(int row, int field) {
        return Child<QLineEdit>(page.get(), QStringLiteral("window%1_%2").arg(row).arg(field));
    }
    QWidget* Viewport() { return page->CanvasForTest().editor.viewport(); }

    void Type(int row, std::array<const char*, 4> values) {
        for (int field = 0; field < 4; ++field) {
            Field(row, field)->setText(QString::fromUtf8(values[static_cast<size_t>(field)]));
        }
    }

    // Where a tile is drawn on the canvas, in viewport pixels.
    QRect TileOnScreen(int k) {
        const DiagramRect r =
            page->CanvasForTest().editor.VirtualToScreen(page->TileForTest(k)->GetRect());
        return {r.left, r.top, r.Width(), r.Height()};
    }

    // Real mouse and key events on the canvas, through Qt's test functions.
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(Viewport(), (from + to) / 2);
        QTest::mouseMove(Viewport(), to);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, to);
        Settle();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&page->CanvasForTest().editor, static_cast<Qt::Key>(key), modifiers);
        Settle();
    }

    // The 0x13 frames among the commands: image index and window as stored.
    struct SentWindow {
        int image;
        WindowRect window;
    };
    std::vector<SentWindow> SentWindows() {
        std::vector<SentWindow> sent;
        for (const Frame& f : Commands()) {
            if (f[2] == 0x13) {
                sent.push_back(
                    {f[3],
                     {f[6] << 8 | f[7], f[10] << 8 | f[11], f[4] << 8 | f[5], f[8] << 8 | f[9]}});
            }
        }
        return sent;
    }
};

inline bool operator==(const WindowRect& a, const WindowRect& b) {
    return a.width == b.width && a.height == b.height && a.hStart == b.hStart &&
           a.vStart == b.vStart;
}

inline void PrintTo(const WindowRect& w, std::ostream* os) {
    *os << w.width << "x" << w.height << "@" << w.hStart << "," << w.vStart;
}
