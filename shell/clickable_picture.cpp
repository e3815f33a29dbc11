/*
 * Draws a pixmap that behaves as a push button. Mouse, keyboard and assistive technology all end
 * in the same clicked() signal, so a receiver need not know which was used. Two flags carry a
 * mouse press or a held Space over to its release, and the click happens there.
 */
#include "clickable_picture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "focus_mark.h"
#include "press_accessible.h"

namespace {

class ClickablePictureAccessible : public CPressAccessible {
public:
    explicit ClickablePictureAccessible(ClickablePicture* picture) : CPressAccessible(picture) {}

protected:
    void Press() override { emit static_cast<ClickablePicture*>(widget())->clicked(); }
};

QAccessibleInterface* PictureFactory(const QString&, QObject* object) {
    if (auto* picture = qobject_cast<ClickablePicture*>(object)) {
        // Any other object gets null, which lets Qt go on to its other factories.
        return new ClickablePictureAccessible(picture);
    }
    return nullptr;
}

}  // namespace

ClickablePicture::ClickablePicture(const QPixmap& pixmap, QWidget* parent)
    : QWidget(parent), picture(pixmap) {
    // Before anything could ask for the picture's interface.
    static const bool factoryInstalled = [] {
        // The static initialiser runs once, so further pictures do not install the factory again.
        QAccessible::installFactory(PictureFactory);
        return true;
    }();
    (void)factoryInstalled;
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ClickablePicture::paintEvent(QPaintEvent*) {
    if (picture.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize size = picture.size();
    // Pictures are shrunk to fit but not enlarged. A 200 x 100 picture in a 100 x 100 control is
    // drawn 100 x 50, starting 25 down.
    if (size.width() > width() || size.height() > height()) {
        size.scale(this->size(), Qt::KeepAspectRatio);
    }
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawPixmap(target, picture);
    if (hasFocus()) {
        DrawFocusRing(painter, target, 0);
    }
}

void ClickablePicture::mousePressEvent(QMouseEvent* event) {
    // Pressing another button clears the flag, so a left click broken by a right press is dropped.
    pressed = event->button() == Qt::LeftButton;
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the control cancels the click, as on a push button.
    const bool click = pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed = false;
    if (click) {
        emit clicked();
    }
}

// Space clicks on release and Enter on press, as on a push button.
void ClickablePicture::keyPressEvent(QKeyEvent* event) {
    // Enter on the number pad carries the keypad modifier, which must not count as a shortcut.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Space:
            // Holding the key down gives one click, not a stream of them.
            if (!event->isAutoRepeat()) {
                spacePressed = true;
            }
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!event->isAutoRepeat()) {
                emit clicked();
            }
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void ClickablePicture::keyReleaseEvent(QKeyEvent* event) {
    // A Space pressed in another control and released here has no flag set and clicks nothing.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && spacePressed) {
        spacePressed = false;
        emit clicked();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void ClickablePicture::focusOutEvent(QFocusEvent* event) {
    // A Space held while the focus moved away clicks nothing.
    spacePressed = false;
    QWidget::focusOutEvent(event);
}
