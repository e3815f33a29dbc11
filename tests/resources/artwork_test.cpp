#include <gtest/gtest.h>

#include <QList>
#include <QPixmap>
#include <QSize>

#include "artwork.h"

namespace {

QImage FilePixels(const QString& name) {
    return QPixmap(QStringLiteral(":/vuz460/images/") + name).toImage();
}

// What the helper thread decoded is pixel for pixel the committed files, in the formats a
// pixmap loaded from them has; the icon holds each of its sizes.
TEST(Artwork, PicturesAndIconAreTheFilesPixels) {
    Artwork artwork;
    const struct {
        Picture picture;
        const char* file;
    } pictures[] = {
        {Picture::kCommunication, "communication.png"},
        {Picture::kControl, "control.png"},
        {Picture::kColour, "colour.png"},
        {Picture::kAdvanced, "advanced.png"},
    };
    for (const auto& p : pictures) {
        const QImage expected = FilePixels(QString::fromLatin1(p.file));
        ASSERT_FALSE(expected.isNull()) << p.file;
        EXPECT_EQ(artwork.PicturePixmap(p.picture).toImage(), expected) << p.file;
    }

    const QIcon icon = artwork.ProgramIcon();
    const QList<int> sizes = {16, 32, 48, 256};
    ASSERT_EQ(icon.availableSizes().size(), sizes.size());
    for (int size : sizes) {
        const QImage expected = FilePixels(QStringLiteral("icon_%1.png").arg(size));
        ASSERT_FALSE(expected.isNull()) << size;
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        EXPECT_EQ(icon.pixmap(QSize(size, size)).toImage(), expected) << size;
    }
}

}  // namespace
