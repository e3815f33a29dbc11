/*
 * Keeps the geometry rows, the tiles on the two canvases and the window rectangles in the
 * processor record in step. The row number decides everything: rows 0 and 1 belong to the input
 * crop, 2 and 3 to the output window, and the odd rows to image 2. A saved row travels from its
 * fields through a range check into the record, from there to the processor, and back into tile
 * and fields. Image 2's rows are shown only with PIP; without it their tiles are parked beside the
 * paper.
 */
#include <QFrame>
#include <QLabel>

#include "commands.h"
#include "common/busy_check.h"
#include "common/page_messages.h"
#include "common/window_geometry.h"
#include "diagram_button.h"
#include "processor_link.h"
#include "switcher/switcher_page.h"
#include "tile_kinds.h"

namespace {

// Tiles show "IMG" with PIP and "Out" without; the layer labels name image 1 or 2.
// A parked tile lies this far right of the paper.
constexpr int kParkGap = 1;

bool ImageTwoRow(int row) {
    return row == 1 || row == 3;
}
bool InputCropRow(int row) {
    return row < 2;
}

}  // namespace

void CSizeSet::SetUpCanvases() {
    // Each canvas takes over its frame's rectangle, so the frames must have their final geometry
    // before this runs.
    inputCanvas.Create(this, inputFrame->geometry());
    outputCanvas.Create(this, outputFrame->geometry());
    inputCanvas.NameBy(inputCanvasCaption);
    outputCanvas.NameBy(outputCanvasCaption);
    // Channels 1 and 3 are the main picture's windows, 2 and 4 the PIP's.
    for (CPageCanvas* canvas : {&inputCanvas, &outputCanvas}) {
        canvas->DescribeTiles([](const CDiagramEntity& tile) {
            return theLink->windowInput[tile.channel == 2 || tile.channel == 4 ? 1 : 0];
        });
    }
    const TileRole role = theLink->pipEnabled != 0 ? kTileRoleImage : kTileRoleOutput;
    for (int row = 0; row < kGeometryRows; ++row) {
        CPageCanvas& canvas = CanvasOfRow(row);
        // Numbering tiles as row + 1 gives rows 1 and 3 the channels 2 and 4, which the lambda
        // above maps to the PIP's input.
        CDiagramButton* tile = canvas.AddTile(row + 1, kLabelsLayer, role);
        int width = 0;
        int height = 0;
        ExtentOfRow(row, width, height);
        canvas.SetTileScale(tile, width, height);
        tiles[static_cast<size_t>(row)] = tile;
    }
    // On this page the tiles only display what the numbers say.
    inputCanvas.editor.setEnabled(false);
    outputCanvas.editor.setEnabled(false);
}

CPageCanvas& CSizeSet::CanvasOfRow(int row) {
    return InputCropRow(row) ? inputCanvas : outputCanvas;
}

WindowRect& CSizeSet::WindowOfRow(int row) {
    ProcessorLink& link = *theLink;
    // Each preset owns four slots, and the first two hold image 1 and image 2. Preset index 2 with
    // row 3 gives slot 9 of `outputWindow`. The result is a reference into the record, so
    // assigning to it changes the record.
    const int slot = link.presetIndex * 4 + (ImageTwoRow(row) ? 1 : 0);
    return InputCropRow(row) ? link.inputWindow[slot] : link.outputWindow[slot];
}

void CSizeSet::ExtentOfRow(int row, int& width, int& height) const {
    const ProcessorLink& link = *theLink;
    width = InputCropRow(row) ? link.inputCanvasWidth : link.outputCanvasWidth;
    height = InputCropRow(row) ? link.inputCanvasHeight : link.outputCanvasHeight;
}

void CSizeSet::PlaceTile(int row) {
    int width = 0;
    int height = 0;
    ExtentOfRow(row, width, height);
    CanvasOfRow(row).PlaceTile(Tile(row), WindowOfRow(row), width, height);
}

void CSizeSet::PlaceTiles() {
    const bool pip = theLink->pipEnabled != 0;
    // Image 2's row follows image 1's on the same canvas: 0 pairs with 1, and 2 with 3.
    for (int imageOne : {0, 2}) {
        PlaceTile(imageOne);
        if (pip) {
            PlaceTile(imageOne + 1);
        } else {
            CanvasOfRow(imageOne + 1).ParkTile(Tile(imageOne + 1), kParkGap);
        }
    }
}

void CSizeSet::ShowGeometryFields() {
    const bool pip = theLink->pipEnabled != 0;
    geometryRows[0]->Write(ToEntered(WindowOfRow(0)));
    geometryRows[2]->Write(ToEntered(WindowOfRow(2)));

    secondRow.SetVisible(pip);
    firstRowLabel->setVisible(pip);
    secondRowLabel->setVisible(pip);
    upLabel->setVisible(pip);
    upButtons.SetVisible(pip);
    // The labels of image 1's rows change with PIP as well, though these rows stay visible.
    geometryRows[0]->SetLabel(GeometryRowLabel(0));
    geometryRows[2]->SetLabel(GeometryRowLabel(2));

    for (int row : {1, 3}) {
        CGeometryRow& geometry = *geometryRows[static_cast<size_t>(row)];
        geometry.SetVisible(pip);
        if (pip) {
            // Hidden rows keep their old numbers; they are written afresh whenever this runs with
            // PIP on.
            geometry.Write(ToEntered(WindowOfRow(row)));
        }
    }
}

void CSizeSet::OnGeometryEdited(int row) {
    // The marker stands for numbers not yet saved; saving the row or RefreshPage hides it again.
    geometryRows[static_cast<size_t>(row)]->SetMarkerVisible(true);
}

void CSizeSet::OnSaveGeometry(int row) {
    if (!LinkOpen(operations, this)) {
        return;
    }
    CGeometryRow& geometry = *geometryRows[static_cast<size_t>(row)];
    // The fields are read here, before the operation starts, and the work gets its own copy, so it
    // need not touch the widgets.
    const EnteredWindow entered = geometry.Read();
    operations.Run({.work =
                        [this, row, entered](OperationSteps& steps) {
                            int width = 0;
                            int height = 0;
                            ExtentOfRow(row, width, height);
                            // The limits are the canvas size in the record when the work runs. A
                            // window that does not fit is refused before the record or the
                            // processor is changed.
                            if (!EnteredWindowFits(entered, width, height)) {
                                steps.Refuse([this] { ShowOutOfRangeMessage(this); });
                                return;
                            }
                            // Stored first, because SendWindowGeometry fetches the rectangle from
                            // the record, not from `entered`.
                            WindowOfRow(row) = ToStored(entered);
                            SendWindowGeometry(row);
                        },
                    .afterLock =
                        [this, row, &geometry] {
                            PlaceTile(row);
                            // Writes back what the record now holds, so the fields show the stored
                            // rectangle and not the typed text.
                            geometry.Write(ToEntered(WindowOfRow(row)));
                            geometry.SetMarkerVisible(false);
                        }});
}

void CSizeSet::SendWindowGeometry(int row) {
    ProcessorLink& link = *theLink;
    const WindowRect& window = WindowOfRow(row);
    // With PIP the layer commands carry which rectangle of the layer; without, slot 0.
    const int which = InputCropRow(row) ? 0 : 1;
    // With PIP, row 3 goes out as rectangle 1 of the PIP layer and row 0 as rectangle 0 of the
    // main layer. Without PIP, rows 1 and 3 match no branch and send nothing.
    if (link.pipEnabled != 0) {
        if (ImageTwoRow(row)) {
            SetPipLayerWindow(link, which, window);
        } else {
            SetMainLayerWindow(link, which, window);
        }
    } else if (row == 0) {
        SetInputWindow(link, 0, window);
    } else if (row == 2) {
        SetOutputWindow(link, 0, window);
    }
}
