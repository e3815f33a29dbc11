/*
 * Finds an image's window in the record and limits its size to the canvas less its margins.
 */
#include "image_windows.h"

namespace {

constexpr int kWidthMargin = 64;
constexpr int kHeightMargin = 16;

}  // namespace

WindowRect& ImageWindow(ProcessorLink& link, int k) {
    // The masks keep the index within 0 to 15: memory 2 and image 1 give 9.
    return link.outputWindow[(link.presetIndex & 3) * 4 + (k & 3)];
}

bool ClampImageWindow(WindowRect& window, int canvasWidth, int canvasHeight) {
    bool cut = false;
    if (window.width > canvasWidth - kWidthMargin) {
        window.width = canvasWidth - kWidthMargin;
        cut = true;
    }
    if (window.height > canvasHeight - kHeightMargin) {
        window.height = canvasHeight - kHeightMargin;
        cut = true;
    }
    return cut;
}

bool ImageWindowLimitsKnown(int canvasWidth, int canvasHeight) {
    return canvasWidth > kWidthMargin && canvasHeight > kHeightMargin;
}
