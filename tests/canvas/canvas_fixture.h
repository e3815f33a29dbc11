/*
 * Gives canvas tests a visible page, a canvas inside it and helpers that act as the user and the
 * page would. The constructor shows the page; a test then calls Create, adds tiles and sends mouse
 * or key events, which are handled before the helper returns. Notifications gather in a list until
 * TakeNotices runs the event loop and empties it. Rendered pixels can be read from an offscreen
 * paint or from the window itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "canvas_notify.h"
#include "diagram_button.h"
#include "diagram_entity_container.h"
#include "sectioned_canvas.h"

// What a page sees of one notification: the list, the code and the tiles' device values at the
// moment the page handles it.
struct Notice {
    // Holds pointers to the tiles, whose values may change later; the four vectors keep copies in
    // the same order, so entry i of each belongs to tile i.
    CanvasNotifyList list;
    int code = -1;
    std::vector<int> deviceX;
    std::vector<int> deviceWidth;
    std::vector<int> deviceY;
    std::vector<int> deviceHeight;
};

// A shown page with one canvas bound to the page's container, driven by real input events.
class CanvasFixture : public testing::Test {
protected:
    CanvasFixture() {
        page.resize(900, 700);
        page.show();
        WaitForExposure(page);
    }

    // Synchronous repaints need a window the platform has exposed.
    static void WaitForExposure(QWidget& window) {
        // Tries at most 100 times, up to about a second in all. The window handle is null until
        // the native window exists, hence the check before isExposed.
        for (int i = 0; i < 100 && !(window.windowHandle() && window.windowHandle()->isExposed());
             ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        // A fatal assertion returns from this helper only, so the constructor that called it
        // carries on.
        ASSERT_TRUE(window.windowHandle()->isExposed());
    }

    void Create(int width = 300, int height = 200) {
        canvas.SetRestraint(CDiagramEditor::RestraintMargins);
        canvas.SetSections(1, 1);
        canvas.SetFrameSize(width, height);
        canvas.Create(QRect(10, 10, width, height), &page, &container);
        // Connected after Create, so a signal emitted during that call is not recorded.
        QObject::connect(&canvas, &CDiagramEditor::CanvasNotify,
                         [this](const CanvasNotifyList& list, int code) {
                             Notice notice{list, code, {}, {}, {}, {}};
                             for (CDiagramEntity* entity : list) {
                                 notice.deviceX.push_back(entity->deviceX);
                                 notice.deviceWidth.push_back(entity->deviceWidth);
                                 notice.deviceY.push_back(entity->deviceY);
                                 notice.deviceHeight.push_back(entity->deviceHeight);
                             }
                             notices.push_back(notice);
                         });
    }

    // AddTile(10, 20, 110, 70) sets device position 10, 20 and size 100 by 50. Fractions are cut
    // off by the casts, and a channel above 255 wraps, 256 becoming 0.
    CDiagramButton* AddTile(double l, double t, double r, double b, int channel = 1) {
        auto* tile = new CDiagramButton;
        tile->scaleX = 1.0;
        tile->scaleY = 1.0;
        tile->originX = 32;
        tile->originY = 8;
        tile->channel = static_cast<std::uint8_t>(channel);
        tile->labelStyle = 4;
        tile->role = 2;
        canvas.AddObject(tile);
        tile->SetRect(l, t, r, b);
        // What a page writes with the rectangle: here one device pixel per unit.
        tile->deviceX = static_cast<int>(l);
        tile->deviceY = static_cast<int>(t);
        tile->deviceWidth = static_cast<int>(r - l);
        tile->deviceHeight = static_cast<int>(b - t);
        return tile;
    }

    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Qt reports the button that caused an event apart from the buttons held down. In a left
        // drag the press carries left for both, the move carries no cause but left held, and the
        // release carries left as cause with nothing held. The held button of a move comes from
        // the last press, one button at a time.
        Qt::MouseButtons held = Qt::NoButton;
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            held = button;
        } else if (type == QEvent::MouseMove) {
            held = pressed;
        }
        if (type == QEvent::MouseButtonPress) {
            pressed = button;
        } else if (type == QEvent::MouseButtonRelease) {
            pressed = Qt::NoButton;
        }
        QWidget* viewport = canvas.viewport();
        QMouseEvent event(type, QPointF(point), QPointF(viewport->mapToGlobal(point)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
        // Sent straight to the viewport and handled before the call returns, which is why the
        // event can live on the stack.
        QApplication::sendEvent(viewport, &event);
    }

    void Press(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, point, Qt::LeftButton, modifiers);
    }
    void MoveTo(QPoint point) { Mouse(QEvent::MouseMove, point, Qt::NoButton); }
    void Release(QPoint point) { Mouse(QEvent::MouseButtonRelease, point, Qt::LeftButton); }
    void Click(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Press(point, modifiers);
        Release(point);
    }
    void Drag(QPoint from, QPoint to) {
        Press(from);
        MoveTo(to);
        Release(to);
    }

    // Sends the press alone, without a release, and to the canvas rather than its viewport.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&canvas, &event);
    }

    // Delivers the posted notifications and hands them over.
    std::vector<Notice> TakeNotices() {
        QCoreApplication::processEvents();
        std::vector<Notice> taken;
        // Leaves the member empty, so the next call returns only newer notices.
        taken.swap(notices);
        return taken;
    }

    // Paints until every tile refreshes its device values from its rectangle.
    QRgb PixelAt(int x, int y) { return canvas.RenderOffscreen().pixel(x, y) & 0xFFFFFF; }

    // What the window shows of the canvas, read back from the platform without a new paint.
    QImage Shown() {
        const QWidget* viewport = canvas.viewport();
        // The grab is made from the page's window, so the viewport's origin must be given in page
        // coordinates.
        const QPoint at = viewport->mapTo(&page, QPoint(0, 0));
        return page.screen()
            ->grabWindow(page.winId(), at.x(), at.y(), viewport->width(), viewport->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // Members are destroyed in reverse order: the canvas goes before the container it is bound to
    // and before its parent page, which would otherwise try to delete it as a child.
    QWidget page;
    CDiagramEntityContainer container;
    CDEditor canvas;
    std::vector<Notice> notices;
    Qt::MouseButtons pressed = Qt::NoButton;
};

inline DiagramRect RectOf(const CDiagramEntity* entity) {
    return entity->GetRect();
}
