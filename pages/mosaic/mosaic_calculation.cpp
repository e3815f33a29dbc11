#include "mosaic_calculation.h"

#include <algorithm>

#include "modes.h"

namespace {

// Ratio first, product second, as the processor computes it; truncation toward zero.
int Share(int part, int whole, int active) {
    return static_cast<int>(static_cast<double>(part) / whole * active);
}

long long ActiveOutputWidth(const ProcessorLink& link) {
    return static_cast<long long>(link.outputCanvasWidth) - kCanvasMarginWidth;
}

long long ActiveOutputHeight(const ProcessorLink& link) {
    return static_cast<long long>(link.outputCanvasHeight) - kCanvasMarginHeight;
}

}  // namespace

int MosaicSlot(const ProcessorLink& link) {
    // Both come from two-bit fields of the status; the clamp keeps a record set by other
    // means inside the sixteen slots.
    return std::clamp(link.presetIndex, 0, 3) * 4 + std::clamp(link.windowIndex, 0, 3);
}

bool LedTotalFits(int width, int height, const ProcessorLink& link, int appMode) {
    // 64-bit: the product with the output count must not wrap into the range.
    const long long n = MosaicOutputCount(appMode);
    return width >= 64 && width <= ActiveOutputWidth(link) * n && height >= 64 &&
           height <= ActiveOutputHeight(link) * n;
}

bool UnitAreaFits(const EnteredWindow& unit, const ProcessorLink& link) {
    // 64-bit sums: the fields take any number the operator types.
    const long long w = unit.width;
    const long long h = unit.height;
    const long long x = unit.hStart;
    const long long y = unit.vStart;
    return w >= 0 && w <= ActiveOutputWidth(link) && x >= 0 && x + w <= link.ledTotalWidth &&
           h >= 0 && h <= ActiveOutputHeight(link) && y >= 0 && y + h <= link.ledTotalHeight;
}

bool InputWindowFits(const EnteredWindow& window, const ProcessorLink& link) {
    return EnteredWindowFits(window, link.inputCanvasWidth, link.inputCanvasHeight);
}

bool OutputWindowFits(const EnteredWindow& window, const ProcessorLink& link) {
    return EnteredWindowFits(window, link.outputCanvasWidth, link.outputCanvasHeight);
}

bool CalculateWindows(const ProcessorLink& link, MosaicWindows& result) {
    const WindowRect& unit = link.unitArea;
    result.output = {unit.width, unit.height, 0, 0};
    result.input = {};
    const int wallWidth = link.ledTotalWidth;
    const int wallHeight = link.ledTotalHeight;
    if (wallWidth == 0 || wallHeight == 0) {
        return false;
    }
    const int activeWidth = link.inputCanvasWidth - kCanvasMarginWidth;
    const int activeHeight = link.inputCanvasHeight - kCanvasMarginHeight;
    // A resolution outside the table leaves the canvas 0: its shares would be negative sizes.
    if (activeWidth <= 0 || activeHeight <= 0) {
        return false;
    }
    result.input = {
        Share(unit.width, wallWidth, activeWidth), Share(unit.height, wallHeight, activeHeight),
        Share(unit.hStart, wallWidth, activeWidth), Share(unit.vStart, wallHeight, activeHeight)};
    return true;
}
