#pragma once

#include <QPixmap>
#include <QWidget>

// A picture that acts as a button, like the main window's four page pictures. The picture is
// fitted into the control's rectangle, so the layout holds at any font size.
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

private:
    QPixmap picture;
    bool pressed = false;
};
