#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>

// The main window's pictures (150 x 150) and the program icon, drawn for this program.
enum class Picture { kCommunication, kControl, kColour, kAdvanced };

// The pictures and the icon, decoded from their PNG files on a helper thread from
// construction on, so that the UI thread, which needs them while it builds the main window,
// only wraps images that are ready: decoding is nearly all their cost. Construct after the
// application object; the pixels are those of the files.
class Artwork {
public:
    Artwork();
    ~Artwork();
    Artwork(const Artwork&) = delete;
    Artwork& operator=(const Artwork&) = delete;

    // UI thread. Each waits for its own images only.
    QIcon ProgramIcon();
    QPixmap PicturePixmap(Picture picture);

private:
    QImage Decoded(int index);

    std::mutex mutex;
    std::condition_variable decodedOne;
    // In the order the main window needs them: the icon's sizes, then the pictures.
    std::array<QImage, 8> images;
    int decodedCount = 0;  // images[0..decodedCount) are ready
    std::thread decoder;   // last: started once all it writes exists
};
