#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "check_button_accessible.h"

// GUI tests run on the offscreen platform and never need a display.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    InstallCheckButtonAccessible();  // as the program does
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
