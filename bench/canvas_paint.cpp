// The whole paint of the canvas on its largest paper (3680 x 632, the output canvas of the
// 3600x600 resolution) with four tiles at zoom 1.0, while the operator drags one of them: each
// sample moves that tile by one unit and paints the whole window, as a drag does. Paired
// sample by sample with the cheapest whole paint a window of that size can have, one plain
// copy of an image of the same size, and beside it the same paint with everything drawn again
// (no layer kept) and a raw memcpy of the image. Measured warm (one paint after the other) and
// with the processor's cache disturbed before each paint, as the other clients of a real window
// system do. Runs on the offscreen platform and, when a display is there, on xcb, each in a
// process of its own; on xcb each paint ends with a round trip to the X server, so that the
// server's share of putting the pixels on the screen is counted, and the three windows are
// placed apart on a screen large enough to show them whole. Goal: warm and disturbed, the
// median paint as built costs at most kGoal plain copies.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diagram_button.h"
#include "diagram_entity_container.h"
#include "sectioned_canvas.h"

extern char** environ;

namespace {

constexpr int kPaperWidth = 3680;
constexpr int kPaperHeight = 632;
constexpr int kWarmup = 20;
constexpr int kSamples = 200;
constexpr double kGoal = 1.3;
// Room for a window manager's frame between the windows.
constexpr int kWindowGap = 60;
constexpr int kExposeTimeoutMs = 10000;
// Well beyond the last-level cache of a desktop processor.
constexpr size_t kDisturbBytes = 64u << 20;

double Median(std::vector<double> samples) {
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

double TimeMs(const std::function<void()>& routine) {
    QElapsedTimer timer;
    timer.start();
    routine();
    return timer.nsecsElapsed() / 1e6;
}

void DisturbCache() {
    static std::vector<unsigned char> junk(kDisturbBytes);
    for (size_t i = 0; i < junk.size(); i += 64) {
        junk[i] = static_cast<unsigned char>(junk[i] + 1);
    }
}

// Shows the window and waits, up to a deadline, for the platform to expose it.
bool Exposed(QWidget& window) {
    window.show();
    // Wakes the wait below even when no event of the window's own arrives.
    QTimer tick;
    tick.start(5);
    const QDeadlineTimer deadline(kExposeTimeoutMs);
    while (!window.windowHandle()->isExposed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return window.windowHandle()->isExposed();
}

// The canvas with nothing kept from one paint to the next: its layer's signature never repeats.
class CWholePaintEditor : public CDEditor {
protected:
    QByteArray LayerSignature() const override {
        return CDEditor::LayerSignature() + QByteArray::number(++paints);
    }

private:
    mutable long long paints = 0;
};

// Four image windows as the multi-image page lays them out: a 2 x 2 wall.
struct CanvasWindow {
    QWidget page;
    CDiagramEntityContainer container;
    std::unique_ptr<CDEditor> editor;
    CDEditor& canvas;

    explicit CanvasWindow(bool wholePaint)
        : editor(wholePaint ? std::make_unique<CWholePaintEditor>() : std::make_unique<CDEditor>()),
          canvas(*editor) {
        page.resize(kPaperWidth, kPaperHeight);
        canvas.SetRestraint(CDiagramEditor::RestraintMargins);
        canvas.SetSections(1, 1);
        canvas.SetFrameSize(kPaperWidth, kPaperHeight);
        canvas.Create(QRect(0, 0, kPaperWidth, kPaperHeight), &page, &container);
        for (int k = 0; k < 4; ++k) {
            auto* tile = new CDiagramButton;
            tile->scaleX = 1.0;
            tile->scaleY = 1.0;
            tile->originX = 32;
            tile->originY = 8;
            tile->channel = static_cast<std::uint8_t>(k + 1);
            tile->labelStyle = 4;
            tile->role = 2;
            tile->splitAreaWidth = kPaperWidth;
            tile->splitAreaHeight = kPaperHeight;
            canvas.AddObject(tile);
            const double left = 40 + (k % 2) * 1800.0;
            const double top = 16 + (k / 2) * 300.0;
            tile->SetRect(left, top, left + 1760, top + 290);
        }
    }
};

// A window whose whole paint is one copy of an image of its size.
class CopyWindow : public QWidget {
public:
    explicit CopyWindow(QSize size) : image_(size, QImage::Format_RGB32) {
        image_.fill(QColor(212, 208, 200));
        resize(size);
    }

    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

// Places the windows one below the other, apart; false when the screen cannot show them so.
bool PlaceApart(const std::vector<QWidget*>& windows) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    int top = screen.top();
    for (QWidget* window : windows) {
        window->move(screen.left(), top);
        top += window->height() + kWindowGap;
    }
    if (top - kWindowGap > screen.bottom() + 1 || windows.front()->width() > screen.width()) {
        std::fprintf(stderr,
                     "the screen (%dx%d) cannot show the windows apart: it needs %dx%d "
                     "(Xvfb -screen 0 3840x2160x24)\n",
                     screen.width(), screen.height(), windows.front()->width(), top - kWindowGap);
        return false;
    }
    return true;
}

bool Overlap(const std::vector<QWidget*>& windows) {
    for (size_t i = 0; i < windows.size(); ++i) {
        for (size_t j = i + 1; j < windows.size(); ++j) {
            if (windows[i]->frameGeometry().intersects(windows[j]->frameGeometry())) {
                return true;
            }
        }
    }
    return false;
}

int Measure(const char* platform) {
    int argc = 1;
    char name[] = "vuz460-bench-canvas";
    char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", platform, 1);
    QApplication app(argc, argv);
    const bool xcb = std::strcmp(platform, "xcb") == 0;
    CanvasWindow canvas(false);
    CanvasWindow whole(true);
    CopyWindow copy(QSize(kPaperWidth, kPaperHeight));
    const std::vector<QWidget*> windows = {&canvas.page, &whole.page, &copy};
    if (xcb && !PlaceApart(windows)) {
        return 1;
    }
    for (QWidget* window : windows) {
        if (!Exposed(*window)) {
            std::fprintf(stderr, "%s: a window was not exposed within %d ms\n", platform,
                         kExposeTimeoutMs);
            return 1;
        }
    }
    if (xcb && Overlap(windows)) {
        std::fprintf(stderr, "%s: the window manager placed the windows over each other\n",
                     platform);
        return 1;
    }
    if (copy.size() != canvas.canvas.viewport()->size()) {
        std::fprintf(stderr, "%s: the copy window is not the canvas's size\n", platform);
        return 1;
    }
    // The server has put the pixels on the screen once it answers a request made after them.
    const auto serverDone = [xcb](QWidget& window) {
        if (xcb) {
            window.screen()->grabWindow(window.winId(), 0, 0, 1, 1);
        }
    };
    const QImage& source = copy.Image();
    QImage target(source.size(), source.format());
    double step = 1;
    const std::function<void()> paints[4] = {
        [&] {
            canvas.container.GetAt(0)->MoveRect(step, 0);
            canvas.canvas.Redraw();
            serverDone(canvas.page);
        },
        [&] {
            whole.container.GetAt(0)->MoveRect(step, 0);
            whole.canvas.Redraw();
            serverDone(whole.page);
        },
        [&] {
            copy.repaint();
            serverDone(copy);
        },
        [&] { std::memcpy(target.bits(), source.constBits(), source.sizeInBytes()); }};
    for (int i = 0; i < kWarmup; ++i) {
        for (const auto& paint : paints) paint();
        step = -step;
    }
    const int drawsBefore = canvas.container.GetAt(0)->drawCount;
    std::printf(
        "%s: canvas paint %dx%d, 4 tiles, zoom 1.0, one tile moved by a unit before each paint, "
        "against one plain copy of a %dx%d image%s, %d samples each\n",
        platform, kPaperWidth, kPaperHeight, copy.width(), copy.height(),
        xcb ? ", every paint with a round trip to the X server" : "", kSamples);
    std::printf("  %-16s %11s %12s %9s %9s %7s %10s %10s\n", "", "as built ms", "all again ms",
                "copy ms", "memcpy ms", "ratio", "all again", "to memcpy");
    bool met = true;
    for (const bool disturbed : {false, true}) {
        std::vector<double> samples[4], ratios, wholeRatios, memcpyRatios;
        for (int i = 0; i < kSamples; ++i) {
            // The four take turns in front, so that none profits from another's traces.
            double ms[4] = {};
            for (int turn = 0; turn < 4; ++turn) {
                const int which = (i + turn) % 4;
                if (disturbed) {
                    DisturbCache();
                }
                ms[which] = TimeMs(paints[which]);
            }
            step = -step;
            for (int k = 0; k < 4; ++k) samples[k].push_back(ms[k]);
            ratios.push_back(ms[0] / ms[2]);
            wholeRatios.push_back(ms[1] / ms[2]);
            memcpyRatios.push_back(ms[0] / ms[3]);
        }
        const double ratio = Median(ratios);
        met = met && ratio <= kGoal;
        std::printf("  %-16s %11.3f %12.3f %9.3f %9.3f %7.2f %10.2f %10.2f\n",
                    disturbed ? "cache disturbed" : "warm", Median(samples[0]), Median(samples[1]),
                    Median(samples[2]), Median(samples[3]), ratio, Median(wholeRatios),
                    Median(memcpyRatios));
    }
    if (canvas.container.GetAt(0)->drawCount - drawsBefore != 2 * kSamples) {
        std::fprintf(stderr, "%s: the canvas did not paint on every redraw\n", platform);
        return 1;
    }
    std::printf(
        "  goal: as built, median ratio to the copy at most %.1f, warm and disturbed: "
        "%s\n\n",
        kGoal, met ? "goal met" : "goal missed");
    return met ? 0 : 1;
}

// Runs this program again for one platform; its exit status.
int RunFor(const char* self, const char* platform) {
    std::string option = std::string("--platform=") + platform;
    char* argv[] = {const_cast<char*>(self), option.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0) {
        return 1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], "--platform=", 11) == 0) {
        return Measure(argv[1] + 11);
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: vuz460-bench-canvas [--platform=offscreen|xcb]\n");
        return 2;
    }
    int status = RunFor(argv[0], "offscreen");
    if (std::getenv("DISPLAY") != nullptr) {
        status |= RunFor(argv[0], "xcb");
    } else {
        std::printf("no display: the xcb platform was not measured\n");
    }
    return status;
}
