#pragma once

#include <QPixmap>
#include <QWidget>

// A picture that acts as a button, like the main window's four page pictures. The picture is
// fitted into the control's rectangle, so the layout holds at any font size. It is a Tab stop
// that Space and Enter activate, and assistive technology sees a push button named by
// accessibleName (the caption beneath it) with a press action.
class ClickablePicture : public QWidget {
    Q_OBJECT
public:
    ClickablePicture(const QPixmap& picture, QWidget* parent);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPixmap picture;
    bool pressed = false;
    bool spacePressed = false;
};
