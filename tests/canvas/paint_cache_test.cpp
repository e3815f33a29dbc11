/*
 * Checks that the canvas's partial repaint ends with the same pixels as a paint from scratch. The
 * fixture shows a page, creates the canvas on it and fills it with tiles; a test then makes a
 * change, calls Redraw, copies RenderOffscreen and compares the copy with WholePaint. One canvas
 * supplies both images, so they share zoom, scroll position and tiles, and a difference can come
 * only from how the two were painted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "diagram_button.h"
#include "diagram_entity_container.h"
#include "sectioned_canvas.h"

namespace {

// Empty when the images are the same; otherwise where they first differ.
std::string Difference(const QImage& shown, const QImage& whole) {
    // Has to come first: the loops take their bounds from one image and read both, and a pixel
    // outside an image is no valid read.
    if (shown.size() != whole.size()) {
        return "sizes differ";
    }
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != whole.pixel(x, y)) {
                return "first at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return {};
}

// Paints the whole paper at once, as a canvas without any remembered paint would.
class CWholePaintEditor : public CDEditor {
public:
    // The background is erased in viewport coordinates, before the painter is translated; the
    // tiles follow in zoomed paper coordinates, so with a horizontal scroll of 90 column 90 of the
    // paper lands in column 0. The rectangle given to Draw covers the zoomed paper and one pixel
    // more: 520 x 330 at zoom 1.5 gives 781 x 496.
    QImage WholePaint() {
        QImage image(viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        EraseBackground(painter, QRegion(image.rect()));
        painter.translate(-GetHScroll(), -GetVScroll());
        const QSize paper = GetPaperSize();
        Draw(painter,
             {0, 0, Round(paper.width() * GetZoom()) + 1, Round(paper.height() * GetZoom()) + 1},
             GetZoom());
        return image;
    }
};

// Paints like a tile but leaves the canvas to paint what lies beneath it.
class CSeeThroughTile : public CDiagramButton {
public:
    bool IsOpaque() const override { return false; }
};

class PaintCache : public testing::Test {
protected:
    PaintCache() {
        page.resize(700, 500);
        page.show();
        // Exposure arrives as an event, so events are pumped until it does; the limit of 100
        // rounds keeps a window that is never exposed from hanging the test.
        for (int i = 0; i < 100 && !page.windowHandle()->isExposed(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        container.paperWidth = 520;
        container.paperHeight = 330;
        canvas.SetRestraint(CDiagramEditor::RestraintMargins);
        canvas.SetSections(1, 1);
        canvas.SetFrameSize(400, 250);
        canvas.Create(QRect(10, 10, 400, 250), &page, &container);
    }

    template <typename Tile = CDiagramButton>
    CDiagramButton* AddTile(double l, double t, double r, double b, int channel) {
        auto* tile = new Tile;
        tile->scaleX = 2.0;
        tile->scaleY = 2.0;
        tile->channel = static_cast<std::uint8_t>(channel);
        tile->labelStyle = 4;
        tile->role = 2;
        canvas.AddObject(tile);
        tile->SetRect(l, t, r, b);
        return tile;
    }

    // Members are destroyed in reverse order, so the canvas goes first, while the page and
    // container given to its Create still exist.
    QWidget page;
    CDiagramEntityContainer container;
    CWholePaintEditor canvas;
};

// Every step changes what is shown in one way a page or the operator can; after each, the
// canvas, which redraws only what changed, shows what a whole paint shows.
TEST_F(PaintCache, EveryChangeShowsWhatAWholePaintShows) {
    // a and b share x 120..160, y 80..120, so their stacking order shows in the pixels.
    CDiagramButton* a = AddTile(20, 20, 160, 120, 1);
    CDiagramButton* b = AddTile(120, 80, 300, 200, 2);
    // Narrower than its labels, which reach out beyond it.
    CDiagramButton* narrow = AddTile(330, 30, 336, 150, 3);
    // Null until the step that adds the tile has run; the step that moves it must stay after that
    // one.
    CDiagramButton* seeThrough = nullptr;
    const struct {
        const char* change;
        std::function<void()> apply;
    } steps[] = {
        {"first paint", [] {}},
        {"nothing", [] {}},
        {"a moved by one", [&] { a->MoveRect(1, 0); }},
        {"a moved under b", [&] { a->MoveRect(60, 40); }},
        {"b sent to the bottom", [&] { container.Bottom(b); }},
        {"b brought to the front", [&] { container.Front(b); }},
        {"pen colour", [&] { b->penColor = Rgb(255, 0, 0); }},
        {"label text", [&] { b->channel = 4; }},
        {"label style", [&] { a->labelStyle = 2; }},
        {"narrow tile moved", [&] { narrow->MoveRect(-40, 7); }},
        {"resized", [&] { a->SetRect(a->GetLeft(), a->GetTop(), 250.0, 300.0); }},
        {"zoom", [&] { canvas.SetZoom(1.5); }},
        {"moved at zoom 1.5", [&] { narrow->MoveRect(3, 1); }},
        {"scrolled",
         [&] {
             canvas.SetHScroll(90);
             canvas.SetVScroll(40);
         }},
        {"moved while scrolled", [&] { b->MoveRect(-5, -9); }},
        {"frame written directly", [&] { canvas.frameWidth = 150; }},
        {"sections", [&] { canvas.SetSections(2, 2); }},
        {"zoom 3, large labels",
         [&] {
             canvas.SetZoom(3.0);
             canvas.SetHScroll(0);
         }},
        {"moved at zoom 3", [&] { narrow->MoveRect(-2, 2); }},
        {"tile added", [&] { AddTile(40, 200, 90, 260, 1); }},
        {"see-through tile over the others",
         [&] { seeThrough = AddTile<CSeeThroughTile>(100, 60, 200, 160, 2); }},
        {"see-through tile moved", [&] { seeThrough->MoveRect(-7, 3); }},
        {"tiles removed", [&] { container.RemoveAll(); }},
    };
    // Changes add up: a step starts from what the earlier ones left, so reordering the table
    // alters what is tested.
    for (const auto& step : steps) {
        step.apply();
        canvas.Redraw();
        // Taken before WholePaint draws the same tiles, and copied deeply so that later painting
        // cannot reach it.
        const QImage shown = canvas.RenderOffscreen().copy();
        EXPECT_EQ(Difference(shown, canvas.WholePaint()), "") << step.change;
    }
}

TEST_F(PaintCache, ThePanningMarkerComesAndGoes) {
    ASSERT_TRUE(canvas.HasHScrollBar());  // the middle button pans only with a scroll bar
    AddTile(20, 20, 160, 120, 1);
    for (const char* step : {"panning", "stopped"}) {
        // Lies inside the tile, so the marker covers tile pixels that must return when the second,
        // identical press ends the panning.
        const QPoint at(100, 60);
        QMouseEvent press(QEvent::MouseButtonPress, at, canvas.viewport()->mapToGlobal(at),
                          Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &press);
        canvas.Redraw();
        const QImage shown = canvas.RenderOffscreen().copy();
        EXPECT_EQ(Difference(shown, canvas.WholePaint()), "") << step;
    }
}

}  // namespace
