#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdlib>

// Where the render tests write their pictures: $VUZ460_SCREENSHOTS, or ./screenshots in the
// build folder.
inline QString ScreenshotDir() {
    const char* dir = std::getenv("VUZ460_SCREENSHOTS");
    return QString::fromLocal8Bit(dir != nullptr && *dir != 0 ? dir : "screenshots");
}

// Writes `image` as <name>.png into ScreenshotDir and compares it with the stored picture of
// that name in docs/screenshots, pixel for pixel: a visible change of a page fails here. The
// offscreen platform and Debian's fonts render the same on every machine, so no tolerance is
// needed. After an intended change, copy the written pictures over the stored ones.
inline void ExpectStoredScreenshot(const QImage& image, const QString& name) {
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    const QString dir = ScreenshotDir();
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString written = dir + QStringLiteral("/") + name + QStringLiteral(".png");
    EXPECT_TRUE(image.save(written)) << written.toStdString();
    const QString storedPath =
        QStringLiteral(VUZ460_SOURCE_DIR "/docs/screenshots/") + name + QStringLiteral(".png");
    const QImage stored(storedPath);
    ASSERT_FALSE(stored.isNull()) << "no stored screenshot " << storedPath.toStdString();
    const QImage shown = image.convertToFormat(QImage::Format_ARGB32);
    const QImage expected = stored.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), expected.size()) << name.toStdString();
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            differing += shown.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << name.toStdString() << ": " << differing
                            << " pixels differ from docs/screenshots; the new picture is "
                            << written.toStdString();
}
