#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QTimer>

#include "progress.h"

// Presses Escape on a progress dialog as soon as it appears, as an impatient operator would.
class EscapeOnShow : public QObject {
public:
    explicit EscapeOnShow(CProgress* progress) { progress->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            QTimer::singleShot(0, watched, [watched] {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(watched, &escape);
            });
        }
        return false;
    }
};
