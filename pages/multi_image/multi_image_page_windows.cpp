#include <QLabel>

#include "background_operation.h"
#include "commands.h"
#include "common/busy_check.h"
#include "common/page_messages.h"
#include "common/window_geometry.h"
#include "diagram_button.h"
#include "modes.h"
#include "multi_image/image_windows.h"
#include "multi_image/multi_image_page.h"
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
    if (!LinkOpen(operations, this)) {
        return;
    }
    CGeometryRow& row = WindowRow(k);
    const EnteredWindow entered = row.Read();
    operations.Run(
        {.work =
             [this, k, entered](OperationSteps& steps) {
                 ProcessorLink& link = *theLink;
                 // Negative sizes are refused too: sent as 16 bits they would be
                 // windows some 65 000 pixels wide.
                 if (!EnteredWindowFits(entered, link.outputCanvasWidth, link.outputCanvasHeight)) {
                     steps.Refuse([this] { ShowOutOfRangeMessage(this); });
                     return;
                 }
                 WindowRect& window = ImageWindow(link, k);
                 window = ToStored(entered);
                 SetOutputWindow(link, k, window);
             },
         .afterLock =
             [this, k, &row] {
                 PlaceImageTile(k);
                 row.Write(ToEntered(ImageWindow(*theLink, k)));
                 row.SetMarkerVisible(false);
             }});
}

void COverlap::OnTilesMoved(const CanvasNotifyList& tiles) {
    if (TileEditWhileBusy(tiles) || !TileEditAllowed(tiles)) {
        return;
    }
    for (CDiagramEntity* tile : tiles) {
        TakeTileGeometry(tile);
    }
}

void COverlap::OnTileResized(const CanvasNotifyList& tiles) {
    if (TileEditWhileBusy({tiles.front()}) || !TileEditAllowed({tiles.front()})) {
        return;
    }
    TakeTileGeometry(tiles.front());
}

bool COverlap::TileEditWhileBusy(const CanvasNotifyList& tiles) {
    // An edit whose notification reaches the page only inside a running operation's wait came
    // before the operator's last press: like any input during an operation it is not carried
    // out late, and the tiles go back to what the record holds once that operation is done.
    if (!operations.InOwnWait()) {
        return false;
    }
    operations.WhenIdle([this, tiles] {
        operations.WaitForWorker();
        PutTilesBack(tiles);
    });
    return true;
}

void COverlap::PutTilesBack(const CanvasNotifyList& tiles) {
    for (CDiagramEntity* tile : tiles) {
        const int k = tile->channel - 1;
        if (k >= 0 && k < ImageCount(theLink->appMode)) {
            PlaceImageTile(k);
        }
    }
    canvas.editor.Redraw();
}

bool COverlap::TileEditAllowed(const CanvasNotifyList& tiles) {
    operations.WaitForWorker();
    const ProcessorLink& link = *theLink;
    const bool linkOpen = link.connected != 0;
    if (linkOpen && ImageWindowLimitsKnown(link.outputCanvasWidth, link.outputCanvasHeight)) {
        return true;
    }
    // Nothing is sent; the tiles go back to the windows the record holds.
    PutTilesBack(tiles);
    if (linkOpen) {
        ShowOutOfRangeMessage(this);
    } else {
        LinkOpen(operations, this);
    }
    return false;
}

void COverlap::TakeTileGeometry(CDiagramEntity* tile) {
    const int k = tile->channel - 1;
    if (k < 0 || k >= ImageCount(theLink->appMode)) {
        return;
    }
    // What the tile says, read now, before anything else can move it.
    const WindowRect moved{tile->deviceWidth, tile->deviceHeight, tile->deviceX, tile->deviceY};
    operations.Run({.work = [this, k, moved](OperationSteps& steps) {
        ProcessorLink& link = *theLink;
        WindowRect& window = ImageWindow(link, k);
        window = moved;
        link.windowIndex = k;
        ClampImageWindow(window, link.outputCanvasWidth, link.outputCanvasHeight);
        steps.OnUi([this, k] {
            // The tile goes where the window now is, so that what the canvas shows never drifts
            // from what was sent, however many nudges of less than a pixel follow.
            PlaceImageTile(k);
            canvas.editor.Redraw();
            WindowRow(k).Write(ToEntered(ImageWindow(*theLink, k)));
            for (auto& row : windowRows) {
                row->SetMarkerVisible(false);
            }
        });
        SetOutputWindow(link, k, window);
    }});
}
