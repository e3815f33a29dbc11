#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include "diagram_editor.h"
#include "direct_pixels.h"

const QImage& CDiagramEditor::RenderOffscreen() {
    const QSize client = viewport()->size();
    if (offscreen.size() != client) {
        offscreen = QImage(client, QImage::Format_RGB32);
    }
    if (offscreen.isNull()) {
        return offscreen;
    }
    const QSize paper = GetPaperSize();
    const DiagramRect paperRect{0, 0, Round(paper.width() * zoom) + 1,
                                Round(paper.height() * zoom) + 1};
    // The background covers the paper opaquely, so only the rest of the client needs the
    // outside colour: the same pixels for one full-size fill less on the largest papers.
    const QRegion outside =
        QRegion(QRect(QPoint(0, 0), client)) -
        QRegion(QRect(-GetHScroll(), -GetVScroll(), paperRect.Width(), paperRect.Height()));
    QPainter painter(&offscreen);
    EraseBackground(painter, outside);
    painter.translate(-GetHScroll(), -GetVScroll());
    Draw(painter, paperRect, zoom);
    painter.resetTransform();
    DrawCanvasFocus(painter);
    return offscreen;
}

void CDiagramEditor::paintEvent(QPaintEvent*) {
    if (!bandOnlyPaint || offscreen.size() != viewport()->size()) {
        RenderOffscreen();
    }
    QPainter painter(viewport());
    BlitImage(painter, offscreen);
    DrawSelectionBand(painter);
}

void CDiagramEditor::Draw(QPainter& painter, const DiagramRect& paper, double value) {
    // What opaque entities cover would be painted over at once: the background leaves it out,
    // which keeps the largest papers within one fill of the image per paint.
    QRegion hidden;
    if (data != nullptr) {
        for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
            const DiagramRect rect = entity->DrawnRect(value);
            if (entity->IsOpaque() && rect.left < rect.right && rect.top < rect.bottom) {
                hidden += QRect(rect.left, rect.top, rect.Width(), rect.Height());
            }
        }
    }
    if (!hidden.isEmpty()) {
        const QRect surface(0, 0, painter.device()->width(), painter.device()->height());
        painter.setClipRegion(QRegion(painter.transform().inverted().mapRect(surface)) - hidden);
    }
    DrawBackground(painter, paper);
    // The grid's thousands of small pieces cost little more than their pixels when unclipped;
    // those under the entities are painted over just the same.
    painter.setClipping(false);
    if (gridVisible) {
        DrawGrid(painter, paper, value);
    }
    DrawObjects(painter, value);
    DrawKeyboardFocus(painter, value);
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
    for (int index = 0; CDiagramEntity* entity = data->GetAt(index); ++index) {
        entity->DrawObject(painter, value);
    }
}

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
    painter.drawRect(band.left, band.top, band.Width() - 1, band.Height() - 1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void CDiagramEditor::ShowBand(const DiagramRect& band) {
    shownBand.reset();
    if (!band.Normalized().IsEmpty()) {
        shownBand = band;
    }
    // Drawn over the last full paint; a hidden canvas paints nothing and keeps no request.
    bandOnlyPaint = true;
    viewport()->repaint();
    bandOnlyPaint = false;
}
