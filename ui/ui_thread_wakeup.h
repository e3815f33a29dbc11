#pragma once

#include <QObject>

// The receiver of the wake-ups of ui_thread.h: a child of the application, on the UI thread.
class CUiThreadWakeup : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~CUiThreadWakeup() override;
    Q_INVOKABLE void RunPosted();

    static CUiThreadWakeup* instance;  // nullptr before and after the application
};
