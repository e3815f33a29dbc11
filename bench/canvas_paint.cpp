// Time of one whole canvas paint on the largest paper (3680 x 632, the output canvas of the
// 3600x600 resolution) with four tiles at zoom 1.0, against the same paint with the tiles'
// title bands written pixel by pixel, and against the same paint with the grid and the final
// copy drawn by the painter alone (drawRects and plain drawImage) instead of written straight
// into the images. Goal: the whole paint at most 2 ms.

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "d_editor.h"
#include "diagram_button.h"
#include "diagram_entity_container.h"

namespace {

constexpr int kPaperWidth = 3680;
constexpr int kPaperHeight = 632;
constexpr int kWarmup = 20;
constexpr int kSamples = 300;
constexpr int kRun = 30;

// The title band the way a per-pixel surface write would make it.
class CPixelBandButton : public CDiagramButton {
protected:
    void DrawTitleBand(QPainter& painter, int left, int top, int right) override {
        const QPen grey(QColor(196, 196, 196), 0);
        const QPen black(Qt::black, 0);
        for (int y = top; y < top + 20; ++y) {
            painter.setPen(y == top + 19 ? black : grey);
            for (int x = left; x < right; ++x) {
                painter.drawPoint(x, y);
            }
        }
    }
};

// The canvas with the painter doing all of the drawing: a clip that covers everything keeps the
// grid's rectangles in the paint engine, and the copy to the window is a plain drawImage.
class CPlainPainterEditor : public CDEditor {
public:
    using CDEditor::CDEditor;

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

double Median(std::vector<double> samples) {
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

enum class Variant { kAsBuilt, kPixelBands, kPlainPainter };

struct Bench {
    QWidget page;
    CDiagramEntityContainer container;
    std::unique_ptr<CDEditor> editor;
    CDEditor& canvas;

    explicit Bench(Variant variant)
        : editor(variant == Variant::kPlainPainter ? std::make_unique<CPlainPainterEditor>()
                                                   : std::make_unique<CDEditor>()),
          canvas(*editor) {
        const bool pixelBands = variant == Variant::kPixelBands;
        page.resize(kPaperWidth, kPaperHeight);
        canvas.SetRestraint(CDiagramEditor::RestraintMargins);
        canvas.SetSections(1, 1);
        canvas.SetFrameSize(kPaperWidth, kPaperHeight);
        canvas.Create(QRect(0, 0, kPaperWidth, kPaperHeight), &page, &container);
        // Four image windows as the multi-image page lays them out: a 2 x 2 wall.
        for (int k = 0; k < 4; ++k) {
            CDiagramButton* tile = pixelBands ? new CPixelBandButton : new CDiagramButton;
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
        page.show();
        for (int i = 0; i < 200 && !page.windowHandle()->isExposed(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    // One whole paint (off-screen drawing and the one copy to the window), in ms.
    double PaintMs() {
        QElapsedTimer timer;
        timer.start();
        canvas.Redraw();
        return timer.nsecsElapsed() / 1e6;
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    auto whole = std::make_unique<Bench>(Variant::kAsBuilt);
    auto pixels = std::make_unique<Bench>(Variant::kPixelBands);
    auto plain = std::make_unique<Bench>(Variant::kPlainPainter);
    if (!whole->page.windowHandle()->isExposed() || !pixels->page.windowHandle()->isExposed() ||
        !plain->page.windowHandle()->isExposed()) {
        std::fprintf(stderr, "canvas window was not exposed\n");
        return 1;
    }
    // The machine's floor for the one copy every paint makes: a plain copy of an image of the
    // client's size, measured alongside, since memory bandwidth here varies with the load.
    const QImage& source = whole->canvas.RenderOffscreen();
    QImage target(source.size(), source.format());
    std::vector<double> copySamples;
    const int drawsBefore = whole->container.GetAt(0)->drawCount;
    // Runs of paints of one canvas, as while dragging; the variants take turns by run so
    // that the load of the machine weighs on both alike.
    std::vector<double> wholeSamples, pixelSamples, plainSamples;
    for (int i = 0; i < kWarmup; ++i) {
        whole->PaintMs();
        pixels->PaintMs();
        plain->PaintMs();
    }
    for (int run = 0; run < kSamples / kRun; ++run) {
        for (int i = 0; i < kRun; ++i) {
            wholeSamples.push_back(whole->PaintMs());
        }
        for (int i = 0; i < kRun; ++i) {
            pixelSamples.push_back(pixels->PaintMs());
        }
        for (int i = 0; i < kRun; ++i) {
            plainSamples.push_back(plain->PaintMs());
        }
        for (int i = 0; i < kRun; ++i) {
            QElapsedTimer timer;
            timer.start();
            std::memcpy(target.bits(), source.constBits(), source.sizeInBytes());
            copySamples.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    if (whole->container.GetAt(0)->drawCount - drawsBefore != kWarmup + kSamples) {
        std::fprintf(stderr, "the canvas did not paint on every redraw\n");
        return 1;
    }
    const double wholeMs = Median(wholeSamples);
    const double pixelMs = Median(pixelSamples);
    const double plainMs = Median(plainSamples);
    std::printf("canvas paint %dx%d, 4 tiles, zoom 1.0 (median of %d)\n", kPaperWidth, kPaperHeight,
                kSamples);
    std::printf("  title bands as rectangles: %.3f ms (goal <= 2 ms)\n", wholeMs);
    std::printf("  title bands pixel by pixel: %.3f ms\n", pixelMs);
    std::printf("  ratio pixel/rectangle: %.2f\n", pixelMs / wholeMs);
    std::printf("  grid and copy by the painter alone: %.3f ms (ratio to as built %.2f)\n", plainMs,
                plainMs / wholeMs);
    std::printf("  for reference, one copy of a %dx%d image: %.3f ms\n", kPaperWidth, kPaperHeight,
                Median(copySamples));
    return 0;
}
