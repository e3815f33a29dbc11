#include "app.h"

#include "check_button_accessible.h"
#include "main_window.h"

CCVUZ460App::CCVUZ460App(int& argc, char** argv) : QApplication(argc, argv) {
    InstallCheckButtonAccessible();
}

bool CCVUZ460App::InitInstance() {
    // Nothing is ever stored under this name; the settings file is the only configuration.
    setOrganizationName(QStringLiteral("应用程序向导生成的本地应用程序"));
    // Lets the desktop match the window to the menu entry and its icon.
    setDesktopFileName(QStringLiteral(VUZ460_APP_ID));
    CCVUZ460Dlg dialog;
    dialog.exec();
    return false;
}
