/*
 * Paints the canvas in stages: a cached layer of outside colour, paper and grid, then the
 * entities, then the focus and panning marks, into an offscreen image that paintEvent copies to
 * the viewport. RenderOffscreen first records how the entities and marks would draw, then repaints
 * only where the paint cache reports a change. The layer and the image use viewport pixels, while
 * entities and marks use scaled paper pixels, which differ by the scroll offset. The selection
 * band goes on the viewport alone, so it can move without a new render.
 */
#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <functional>

#include "diagram_editor.h"
#include "direct_pixels.h"
#include "paint_recorder.h"

namespace {

// Serialises plain values into a signature.
template <typename... Values>
void Append(QByteArray& signature, const Values&... values) {
    (signature.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
}

CPaintCache::Item Record(const void* owner, const DiagramRect& drawn, bool opaque,
                         const std::function<void(QPainter&)>& draw) {
    CPaintRecorder recorder;
    {
        // The inner block ends the painter before the recorder is read.
        QPainter painter(&recorder);
        draw(painter);
    }
    CPaintCache::Item item;
    item.owner = owner;
    item.drawing = recorder.Commands();
    item.bounds = recorder.Bounds();
    // An empty or inverted rectangle claims no opaque area, since IsOpaque promises full cover
    // only for a normalised, non-empty one.
    if (opaque && drawn.left < drawn.right && drawn.top < drawn.bottom) {
        item.opaque = QRect(drawn.left, drawn.top, drawn.Width(), drawn.Height());
    }
    return item;
}

constexpr ColourRef kSelectedOutline = Rgb(255, 0, 0);
constexpr ColourRef kPlainOutline = Rgb(0, 0, 0);

}  // namespace

const QImage& CDiagramEditor::RenderOffscreen() {
    const QSize client = viewport()->size();
    if (offscreen.size() != client) {
        offscreen = QImage(client, QImage::Format_RGB32);
    }
    // A viewport without area gives a null image, which QPainter cannot paint on.
    if (offscreen.isNull()) {
        return offscreen;
    }
    const QSize paper = GetPaperSize();
    // The extra pixel takes in the grid line on the far edge: paper 100 wide at zoom 1.5 puts that
    // line at x 150, and a right edge of 151 covers pixels 0 to 150.
    const DiagramRect paperRect{0, 0, Round(paper.width() * zoom) + 1,
                                Round(paper.height() * zoom) + 1};
    const QPoint scroll(GetHScroll(), GetVScroll());
    const QRect whole(QPoint(0, 0), client);
    QRegion changed;
    // The client size is passed separately because LayerSignature leaves it out.
    if (!paintCache.HasLayer(LayerSignature(), client)) {
        DrawLayer(client, paperRect);
        changed = whole;
    }
    // Every entity notes the paint, drawn again or not.
    changed += paintCache.Update(RecordItems()).translated(-scroll);
    changed &= whole;
    if (changed.isEmpty()) {
        return offscreen;
    }
    QPainter painter(&offscreen);
    // What an opaque item paints over needs nothing from beneath.
    QRegion beneath = changed;
    for (const CPaintCache::Item& item : paintCache.Items()) {
        if (!item.opaque.isEmpty() && changed.intersects(item.opaque.translated(-scroll))) {
            beneath -= item.opaque.translated(-scroll);
        }
    }
    // Copied before the translation below, because the layer is already in viewport pixels.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : beneath) {
        painter.drawImage(rect.topLeft(), paintCache.Layer(), rect);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRegion(changed);
    painter.translate(-scroll);
    // Item bounds are in paper pixels: with a scroll of 40, viewport x 10 is paper x 50.
    const QRegion changedOnPaper = changed.translated(scroll);
    // The index must step for skipped items too, as it pairs each item with data->GetAt in the
    // order RecordItems built them. For the last item, the marks, the owner test leads to
    // DrawMarks.
    int index = 0;
    for (const CPaintCache::Item& item : paintCache.Items()) {
        if (!changedOnPaper.intersects(item.bounds)) {
            ++index;
            continue;
        }
        // Record gave each item a fresh painter; saving and restoring keeps the pen, brush and
        // hints of one item from reaching the next.
        painter.save();
        if (CDiagramEntity* entity = data != nullptr ? data->GetAt(index) : nullptr;
            entity != nullptr && item.owner == entity) {
            entity->PaintObject(painter);
        } else if (item.owner == this) {
            DrawMarks(painter);
        }
        painter.restore();
        ++index;
    }
    return offscreen;
}

// Returns the items in painting order: entities by index, then the marks, which are present even
// without data.
std::vector<CPaintCache::Item> CDiagramEditor::RecordItems() {
    std::vector<CPaintCache::Item> items;
    // Must precede the recording, so that a changed selection shows in the commands of entities
    // that draw with penColor.
    ShowSelectionOutlines();
    if (data != nullptr) {
        for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
            // PaintObject takes its rectangle from the zoom stored here, so this comes first.
            entity->NotePaint(zoom);
            items.push_back(Record(entity, entity->DrawnRect(zoom), entity->IsOpaque(),
                                   [entity](QPainter& painter) { entity->PaintObject(painter); }));
        }
    }
    items.push_back(Record(this, {}, false, [this](QPainter& painter) { DrawMarks(painter); }));
    return items;
}

void CDiagramEditor::DrawLayer(const QSize& client, const DiagramRect& paperRect) {
    QImage& layer = paintCache.Layer();
    // The background covers the paper opaquely, so only the rest of the client needs the
    // outside colour.
    const QRegion outside =
        QRegion(QRect(QPoint(0, 0), client)) -
        QRegion(QRect(-GetHScroll(), -GetVScroll(), paperRect.Width(), paperRect.Height()));
    QPainter painter(&layer);
    // Erased before the translation because the outside region is in viewport pixels.
    EraseBackground(painter, outside);
    painter.translate(-GetHScroll(), -GetVScroll());
    DrawBackground(painter, paperRect);
    if (gridVisible) {
        DrawGrid(painter, paperRect, zoom);
    }
}

// A new setting that alters the background or grid must be added here, or a layer drawn with its
// old value would still match.
QByteArray CDiagramEditor::LayerSignature() const {
    QByteArray signature;
    const QSize paper = GetPaperSize();
    Append(signature, paper.width(), paper.height(), zoom, GetHScroll(), GetVScroll(), outsideColor,
           backgroundColor, gridColor, gridVisible, gridSizeX, gridSizeY);
    // The section labels take the default font.
    signature.append(QFont().key().toUtf8());
    return signature;
}

void CDiagramEditor::paintEvent(QPaintEvent*) {
    if (!bandOnlyPaint || offscreen.size() != viewport()->size()) {
        RenderOffscreen();
    }
    QPainter painter(viewport());
    BlitImage(painter, offscreen);
    DrawSelectionBand(painter);
}

// Paints directly, with neither the cache nor the outside colour.
void CDiagramEditor::Draw(QPainter& painter, const DiagramRect& paper, double value) {
    DrawBackground(painter, paper);
    if (gridVisible) {
        DrawGrid(painter, paper, value);
    }
    DrawObjects(painter, value);
    DrawMarks(painter);
}

void CDiagramEditor::DrawMarks(QPainter& painter) {
    DrawKeyboardFocus(painter, zoom);
    DrawCanvasFocus(painter);
    if (panning) {
        DrawPanningMarker(painter);
    }
}

void CDiagramEditor::EraseBackground(QPainter& painter, const QRegion& area) {
    const QColor colour = ToQColor(outsideColor);
    for (const QRect& rect : area) {
        painter.fillRect(rect, colour);
    }
}

void CDiagramEditor::DrawBackground(QPainter& painter, const DiagramRect& paper) {
    painter.fillRect(QRect(paper.left, paper.top, paper.Width(), paper.Height()),
                     ToQColor(backgroundColor));
}

void CDiagramEditor::DrawGrid(QPainter& painter, const DiagramRect& paper, double value) {
    const QSize size = GetPaperSize();
    painter.setPen(QPen(ToQColor(gridColor), 0));
    for (int i = 0; i <= size.width() / gridSizeX; ++i) {
        const int x = Round(i * gridSizeX * value);
        painter.drawLine(x, paper.top, x, paper.bottom);
    }
    for (int i = 0; i <= size.height() / gridSizeY; ++i) {
        const int y = Round(i * gridSizeY * value);
        painter.drawLine(paper.left, y, paper.right, y);
    }
}

void CDiagramEditor::DrawObjects(QPainter& painter, double value) {
    if (data == nullptr) {
        return;
    }
    ShowSelectionOutlines();
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        entity->DrawObject(painter, value);
    }
}

void CDiagramEditor::ShowSelectionOutlines() {
    // On a canvas that takes input the outline follows the selection however it changed (a
    // band, Ctrl, the page), so that the operator sees which tiles the next key will move. A
    // disabled canvas has no operator selection: its pages select tiles only to stack them.
    if (data == nullptr || !isEnabled()) {
        return;
    }
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        entity->penColor = entity->IsSelected() ? kSelectedOutline : kPlainOutline;
    }
}

// Adding the scroll cancels the painter's translation: an anchor at 100 with a scroll of 40 is
// drawn at 140 and lands on viewport pixel 100.
void CDiagramEditor::DrawPanningMarker(QPainter& painter) {
    // The marker stays where the middle button was pressed, whatever the scroll position.
    const QPoint centre(panAnchorX + GetHScroll(), panAnchorY + GetVScroll());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(128, 128, 128), 0));
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, 16, 16);
    painter.setBrush(QColor(192, 192, 192));
    painter.drawEllipse(centre, 4, 4);
}

void CDiagramEditor::DrawSelectionBand(QPainter& painter) const {
    if (!shownBand) {
        return;
    }
    const DiagramRect band = shownBand->Normalized();
    // An inverting dotted outline, like a focus rectangle.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // The outline covers one pixel more than the size given, so a band 10 wide is passed as 9.
    painter.drawRect(band.left, band.top, band.Width() - 1, band.Height() - 1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// An empty band hides the shown one: the repaint copies the image back over it.
void CDiagramEditor::ShowBand(const DiagramRect& band) {
    shownBand.reset();
    if (!band.Normalized().IsEmpty()) {
        shownBand = band;
    }
    // Drawn over the last full paint; a hidden canvas paints nothing and keeps no request.
    bandOnlyPaint = true;
    // repaint() paints before it returns, while the flag is set; update() would paint after it was
    // cleared.
    viewport()->repaint();
    bandOnlyPaint = false;
}
