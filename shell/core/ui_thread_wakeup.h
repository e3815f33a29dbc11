#pragma once

#include <QObject>

// The receiver of the wake-ups of ui_thread.h, on the UI thread.
class CUiThreadWakeup : public QObject {
    Q_OBJECT
public:
    static CUiThreadWakeup& Instance();
    Q_INVOKABLE void RunPosted();
};
