/*
 * Shows the input and the output window of the selected output as one tile on each of two
 * canvases. SetUpCanvases has to run first, as the other methods use the tiles it adds. Scales and
 * places are then taken from the record: the canvas sizes, and the windows in the slot of the
 * current memory and output.
 */
#include <QFrame>

#include "diagram_button.h"
#include "mosaic/mosaic.h"
#include "processor_link.h"
#include "tile_kinds.h"

// Tiles name the output they belong to, with size and position beneath.
void Mosaic::SetUpCanvases() {
    inputCanvas.Create(this, inputFrame->geometry());
    outputCanvas.Create(this, outputFrame->geometry());
    inputCanvas.NameBy(inputCanvasCaption);
    outputCanvas.NameBy(outputCanvasCaption);
    // One picture spread over the wall: the current input.
    for (CPageCanvas* canvas : {&inputCanvas, &outputCanvas}) {
        // Reads the record at each call, so the description follows a later change of input.
        canvas->DescribeTiles([](const CDiagramEntity&) { return theLink->windowInput[0]; });
    }
    inputTile = inputCanvas.AddTile(1, kLabelsWindow, kTileRoleOutput);
    outputTile = outputCanvas.AddTile(1, kLabelsWindow, kTileRoleOutput);
    SetTileScales();
    // On this page the tiles only display what the numbers say.
    inputCanvas.editor.setEnabled(false);
    outputCanvas.editor.setEnabled(false);
}

void Mosaic::SetTileChannels() {
    // Channels count from 1: windowIndex 0 is OUT1.
    const auto channel = static_cast<std::uint8_t>(theLink->windowIndex + 1);
    inputTile->channel = channel;
    outputTile->channel = channel;
    // Setting the channel is a plain member write, so the repaint has to be asked for here.
    inputCanvas.editor.viewport()->update();
    outputCanvas.editor.viewport()->update();
}

void Mosaic::SetTileScales() {
    const ProcessorLink& link = *theLink;
    inputCanvas.SetTileScale(inputTile, link.inputCanvasWidth, link.inputCanvasHeight);
    outputCanvas.SetTileScale(outputTile, link.outputCanvasWidth, link.outputCanvasHeight);
}

void Mosaic::PlaceInputTile() {
    const ProcessorLink& link = *theLink;
    inputCanvas.PlaceTile(inputTile, link.inputWindow[MosaicSlot(link)], link.inputCanvasWidth,
                          link.inputCanvasHeight);
}

void Mosaic::PlaceOutputTile() {
    const ProcessorLink& link = *theLink;
    outputCanvas.PlaceTile(outputTile, link.outputWindow[MosaicSlot(link)], link.outputCanvasWidth,
                           link.outputCanvasHeight);
}
