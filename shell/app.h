#pragma once

#include <QApplication>

// The application object: runs the main window modally, and the program ends with it.
class CCVUZ460App : public QApplication {
    Q_OBJECT
public:
    CCVUZ460App(int& argc, char** argv);

    // Returns false: there is no message loop of the program's own after the main window.
    bool InitInstance();
};
