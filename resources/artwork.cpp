#include "artwork.h"

#include <QImageReader>
#include <QString>
#include <array>
#include <iterator>
#include <utility>

// The pictures live in a static library, whose resource initialiser the linker would drop.
// Outside any namespace: the initialiser's declaration must keep external linkage.
static void EnsureArtwork() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(artwork);
        return true;
    }();
    (void)loaded;
}

namespace {

constexpr int kIconSizes[] = {16, 32, 48, 256};
constexpr int kIconCount = std::size(kIconSizes);
// In Picture's order.
constexpr const char* kPictures[] = {"communication", "control", "colour", "advanced"};

// Indexed as Artwork::images.
QString ImagePath(int index) {
    if (index < kIconCount) {
        return QStringLiteral(":/vuz460/images/icon_%1.png").arg(kIconSizes[index]);
    }
    return QStringLiteral(":/vuz460/images/%1.png")
        .arg(QLatin1String(kPictures[index - kIconCount]));
}

}  // namespace

Artwork::Artwork() {
    static_assert(std::tuple_size_v<decltype(images)> == kIconCount + std::size(kPictures));
    EnsureArtwork();
    decoder = std::thread([this] {
        for (int index = 0; index < static_cast<int>(images.size()); ++index) {
            // QImageReader is reentrant; the image is handed over whole, under the lock.
            QImage image = QImageReader(ImagePath(index)).read();
            const std::lock_guard<std::mutex> lock(mutex);
            images[index] = std::move(image);
            ++decodedCount;
            decodedOne.notify_all();
        }
    });
}

Artwork::~Artwork() {
    decoder.join();
}

QImage Artwork::Decoded(int index) {
    std::unique_lock<std::mutex> lock(mutex);
    decodedOne.wait(lock, [&] { return decodedCount > index; });
    return images[index];
}

QIcon Artwork::ProgramIcon() {
    QIcon icon;
    for (int index = 0; index < kIconCount; ++index) {
        icon.addPixmap(QPixmap::fromImage(Decoded(index)));
    }
    return icon;
}

QPixmap Artwork::PicturePixmap(Picture picture) {
    return QPixmap::fromImage(Decoded(kIconCount + static_cast<int>(picture)));
}
