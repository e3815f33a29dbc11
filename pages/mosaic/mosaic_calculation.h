#pragma once

#include "common/window_geometry.h"
#include "processor_link.h"

// The arithmetic of the Mosaic page, apart from any widget: the limits of its four Save
// buttons and the windows that auto calculation derives from the wall and the unit screen.

// The two windows of one output as the operator reads them (starts without the offsets).
struct MosaicWindows {
    EnteredWindow input;
    EnteredWindow output;
};

// The active picture inside the canvas margins of the record.
constexpr int kCanvasMarginWidth = 80;
constexpr int kCanvasMarginHeight = 32;

// The window slot the page shows and edits: the selected output in the selected memory.
int MosaicSlot(const ProcessorLink& link);

// The wall may be from 64 pixels up to the active output times the number of outputs of the
// mosaic `appMode`, along each axis.
bool LedTotalFits(int width, int height, const ProcessorLink& link, int appMode);

// A unit screen fits one active output and lies on the wall the record holds.
bool UnitAreaFits(const EnteredWindow& unit, const ProcessorLink& link);

// Input and output windows against the record's input and output canvas.
bool InputWindowFits(const EnteredWindow& window, const ProcessorLink& link);
bool OutputWindowFits(const EnteredWindow& window, const ProcessorLink& link);

// The unit screen's share of the wall along each axis is the share of the active input that
// the output shows, full size at its own origin. Each input value is the ratio first, then the
// product, truncated toward zero. False when a side of the wall is zero (as a read-back may
// deliver) or the input resolution is unknown: no share exists, `result` then holds zeros for
// the input and the unit size for the output.
bool CalculateWindows(const ProcessorLink& link, MosaicWindows& result);
