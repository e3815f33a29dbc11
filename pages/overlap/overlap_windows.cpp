#include <QLabel>

#include "commands.h"
#include "common/busy_check.h"
#include "common/page_messages.h"
#include "common/window_geometry.h"
#include "diagram_button.h"
#include "modes.h"
#include "overlap/image_windows.h"
#include "overlap/overlap.h"
#include "processor_link.h"

void COverlap::PlaceImageTile(int k) {
    const ProcessorLink& link = *theLink;
    // Unrounded: a tile lies on fractions of a canvas pixel where its window says so.
    canvas.PlaceTile(Tile(k), ImageWindow(*theLink, k), link.outputCanvasWidth,
                     link.outputCanvasHeight, false);
}

void COverlap::PlaceAllTiles() {
    const int count = ImageCount(theLink->appMode);
    for (int k = 0; k < count; ++k) {
        PlaceImageTile(k);
        WindowRow(k).Write(ToEntered(ImageWindow(*theLink, k)));
    }
    if (count < kImages) {
        canvas.ParkTile(Tile(3), kParkGap);
        WindowRow(3).SetVisible(false);
        sourceLabels[3]->hide();
    }
    canvas.editor.Redraw();
}

void COverlap::OnSaveImageWindow(int k) {
    operations.WaitForWorker();
    if (!LinkOpen(this)) {
        return;
    }
    ProcessorLink& link = *theLink;
    CGeometryRow& row = WindowRow(k);
    const EnteredWindow entered = row.Read();
    // Negative sizes are refused too: sent as 16 bits they would be windows some 65 000
    // pixels wide.
    if (!EnteredWindowFits(entered, link.outputCanvasWidth, link.outputCanvasHeight)) {
        ShowOutOfRangeMessage(this);
        return;
    }
    WindowRect& window = ImageWindow(link, k);
    window = ToStored(entered);
    SetOutputWindow(link, k, window);
    PlaceImageTile(k);
    row.Write(ToEntered(window));
    row.SetMarkerVisible(false);
}

void COverlap::OnTilesMoved(const CanvasNotifyList& tiles) {
    if (!TileEditAllowed(tiles)) {
        return;
    }
    for (CDiagramEntity* tile : tiles) {
        TakeTileGeometry(tile);
    }
}

void COverlap::OnTileResized(const CanvasNotifyList& tiles) {
    if (!TileEditAllowed({tiles.front()})) {
        return;
    }
    TakeTileGeometry(tiles.front());
}

bool COverlap::TileEditAllowed(const CanvasNotifyList& tiles) {
    operations.WaitForWorker();
    const ProcessorLink& link = *theLink;
    const bool linkOpen = link.connected != 0;
    if (linkOpen && ImageWindowLimitsKnown(link.outputCanvasWidth, link.outputCanvasHeight)) {
        return true;
    }
    // Nothing is sent; the tiles go back to the windows the record holds.
    for (CDiagramEntity* tile : tiles) {
        const int k = tile->channel - 1;
        if (k >= 0 && k < ImageCount(link.appMode)) {
            PlaceImageTile(k);
        }
    }
    canvas.editor.Redraw();
    if (linkOpen) {
        ShowOutOfRangeMessage(this);
    } else {
        LinkOpen(this);
    }
    return false;
}

void COverlap::TakeTileGeometry(CDiagramEntity* tile) {
    const int k = tile->channel - 1;
    if (k < 0 || k >= ImageCount(theLink->appMode)) {
        return;
    }
    operations.WaitForWorker();
    ProcessorLink& link = *theLink;
    WindowRect& window = ImageWindow(link, k);
    window = {tile->deviceWidth, tile->deviceHeight, tile->deviceX, tile->deviceY};
    link.windowIndex = k;
    ClampImageWindow(window, link.outputCanvasWidth, link.outputCanvasHeight);
    // The tile goes where the window now is, so that what the canvas shows never drifts from
    // what was sent, however many nudges of less than a pixel follow.
    PlaceImageTile(k);
    canvas.editor.Redraw();
    WindowRow(k).Write(ToEntered(window));
    for (auto& row : windowRows) {
        row->SetMarkerVisible(false);
    }
    SetOutputWindow(link, k, window);
}
