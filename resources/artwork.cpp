#include "artwork.h"

#include <QString>

// The pictures live in a static library, whose resource initialiser the linker would drop.
// Outside any namespace: the initialiser's declaration must keep external linkage.
static void EnsureArtwork() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(artwork);
        return true;
    }();
    (void)loaded;
}

QPixmap PicturePixmap(Picture picture) {
    EnsureArtwork();
    switch (picture) {
        case Picture::kCommunication:
            return QPixmap(QStringLiteral(":/vuz460/images/communication.png"));
        case Picture::kControl:
            return QPixmap(QStringLiteral(":/vuz460/images/control.png"));
        case Picture::kColour:
            return QPixmap(QStringLiteral(":/vuz460/images/colour.png"));
        case Picture::kAdvanced:
            return QPixmap(QStringLiteral(":/vuz460/images/advanced.png"));
    }
    return {};
}

QIcon ProgramIcon() {
    EnsureArtwork();
    QIcon icon;
    for (int size : {16, 32, 48, 256}) {
        icon.addFile(QStringLiteral(":/vuz460/images/icon_%1.png").arg(size), QSize(size, size));
    }
    return icon;
}
