#pragma once

#include <QString>
#include <cstdlib>

// Where the render tests write the pictures for docs/screenshots: $VUZ460_SCREENSHOTS, or
// ./screenshots in the build folder.
inline QString ScreenshotDir() {
    const char* dir = std::getenv("VUZ460_SCREENSHOTS");
    return QString::fromLocal8Bit(dir != nullptr && *dir != 0 ? dir : "screenshots");
}
