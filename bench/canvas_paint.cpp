// The whole paint of the canvas on its largest paper (3680 x 632, the output canvas of the
// 3600x600 resolution) with four tiles at zoom 1.0, paired sample by sample with the cheapest
// whole paint a window of that size can have: one plain copy of an image of the same size.
// Both are measured warm (one paint after the other, the image stays in the cache) and with
// the cache disturbed before each paint, as the other clients of a real window system do.
// The same paint with the grid and the final copy drawn by the painter alone (drawRects and a
// plain drawImage instead of writing straight into the images) is measured in the same turns,
// which shows whether writing into the images pays. Runs on the offscreen platform and, when a
// display is there, on xcb, each in a process of its own. Goal: warm and disturbed, the
// median paint as built costs at most kGoal plain copies.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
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
constexpr double kGoal = 2.0;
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

bool Exposed(QWidget& window) {
    window.show();
    for (int i = 0; i < 300 && !window.windowHandle()->isExposed(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return window.windowHandle()->isExposed();
}

// The canvas with the painter doing all of the drawing: a clip that covers everything keeps the
// grid's rectangles in the paint engine, and the copy to the window is a plain drawImage.
class CPlainPainterEditor : public CDEditor {
protected:
    void DrawGrid(QPainter& painter, const DiagramRect& paper, double zoom) override {
        painter.setClipRect(QRect(-kPaperWidth, -kPaperHeight, 3 * kPaperWidth, 3 * kPaperHeight));
        CDEditor::DrawGrid(painter, paper, zoom);
        painter.setClipping(false);
    }

    void paintEvent(QPaintEvent*) override {
        const QImage& image = RenderOffscreen();
        QPainter painter(viewport());
        painter.drawImage(0, 0, image);
    }
};

// Four image windows as the multi-image page lays them out: a 2 x 2 wall.
struct CanvasWindow {
    QWidget page;
    CDiagramEntityContainer container;
    std::unique_ptr<CDEditor> editor;
    CDEditor& canvas;

    explicit CanvasWindow(bool plainPainter)
        : editor(plainPainter ? std::make_unique<CPlainPainterEditor>()
                              : std::make_unique<CDEditor>()),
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

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

int Measure(const char* platform) {
    int argc = 1;
    char name[] = "vuz460-bench-canvas";
    char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", platform, 1);
    QApplication app(argc, argv);
    CanvasWindow canvas(false);
    CanvasWindow painterAlone(true);
    if (!Exposed(canvas.page) || !Exposed(painterAlone.page)) {
        std::fprintf(stderr, "%s: a canvas window was not exposed\n", platform);
        return 1;
    }
    CopyWindow copy(canvas.canvas.viewport()->size());
    if (!Exposed(copy)) {
        std::fprintf(stderr, "%s: the copy window was not exposed\n", platform);
        return 1;
    }
    const std::function<void()> paints[3] = {[&] { canvas.canvas.Redraw(); },
                                             [&] { painterAlone.canvas.Redraw(); },
                                             [&] { copy.repaint(); }};
    for (int i = 0; i < kWarmup; ++i) {
        for (const auto& paint : paints) paint();
    }
    const int drawsBefore = canvas.container.GetAt(0)->drawCount;
    std::printf(
        "%s: canvas paint %dx%d, 4 tiles, zoom 1.0, against one plain copy of a %dx%d "
        "image, %d samples each\n",
        platform, kPaperWidth, kPaperHeight, copy.width(), copy.height(), kSamples);
    std::printf("  %-16s %12s %16s %9s %8s %14s\n", "", "as built ms", "painter alone ms",
                "copy ms", "ratio", "painter ratio");
    bool met = true;
    for (const bool disturbed : {false, true}) {
        std::vector<double> samples[3], ratios, painterRatios;
        for (int i = 0; i < kSamples; ++i) {
            // The three take turns in front, so that none profits from another's traces.
            double ms[3] = {};
            for (int turn = 0; turn < 3; ++turn) {
                const int which = (i + turn) % 3;
                if (disturbed) {
                    DisturbCache();
                }
                ms[which] = TimeMs(paints[which]);
            }
            for (int k = 0; k < 3; ++k) samples[k].push_back(ms[k]);
            ratios.push_back(ms[0] / ms[2]);
            painterRatios.push_back(ms[1] / ms[2]);
        }
        const double ratio = Median(ratios);
        met = met && ratio <= kGoal;
        std::printf("  %-16s %12.3f %16.3f %9.3f %8.2f %14.2f\n",
                    disturbed ? "cache disturbed" : "warm", Median(samples[0]), Median(samples[1]),
                    Median(samples[2]), ratio, Median(painterRatios));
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
