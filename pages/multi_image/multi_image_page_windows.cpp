#include <QLabel>

#include "background_operation.h"
#include "commands.h"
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
    for (CDiagramEntity* tile : tiles) {
        TakeTileGeometry(tile);
    }
}

void COverlap::OnTileResized(const CanvasNotifyList& tiles) {
    TakeTileGeometry(tiles.front());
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
        const bool clamped =
            ClampImageWindow(window, link.outputCanvasWidth, link.outputCanvasHeight);
        steps.OnUi([this, k, clamped] {
            if (clamped) {
                PlaceImageTile(k);
                canvas.editor.Redraw();
            }
            WindowRow(k).Write(ToEntered(ImageWindow(*theLink, k)));
            for (auto& row : windowRows) {
                row->SetMarkerVisible(false);
            }
        });
        SetOutputWindow(link, k, window);
    }});
}
