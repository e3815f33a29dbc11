#pragma once

#include <QFont>
#include <QString>
#include <thread>
#include <vector>

// Texts measured on a helper thread while the UI thread builds a window. The first use of a
// font is slow (Qt's font database, fontconfig's search for a family that is not installed,
// the face that holds the Chinese characters). Qt loads fonts under one lock, so the two
// threads take turns at that; what overlaps is the helper's font work with the UI thread's
// other work, and texts the window only measures (the other language's captions) never load
// their face on the UI thread at all. Qt's fonts may be used on any thread and measure the
// same on each; the helper makes fonts of its own, so that none is shared between threads.
class TextWidthsAhead {
public:
    struct Texts {
        QFont (*font)();
        std::vector<QString> texts;
    };

    // After the application object exists.
    explicit TextWidthsAhead(std::vector<Texts> wanted);
    ~TextWidthsAhead();
    TextWidthsAhead(const TextWidthsAhead&) = delete;
    TextWidthsAhead& operator=(const TextWidthsAhead&) = delete;

    // UI thread: QFontMetrics(font).horizontalAdvance(text), from the helper's measurement
    // when it made one for this font and text (waiting for the helper), else measured here.
    int HorizontalAdvance(const QFont& font, const QString& text);

private:
    const std::vector<Texts> wanted;       // read by both threads, written by neither
    std::vector<QFont> uiFonts;            // the UI thread's own copies, to compare with
    std::vector<std::vector<int>> widths;  // as wanted; written by the helper before it ends
    std::thread measurer;                  // last: started once all it uses exists
};
