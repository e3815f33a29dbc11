/*
 * Brings the whole page in line with the record in theLink: tiles, window rows, latched buttons
 * and source locks.
 */
#include <QLabel>

#include "diagram_button.h"
#include "modes.h"
#include "multi_image/multi_image_page.h"
#include "processor_link.h"

void COverlap::RefreshPage() {
    const ProcessorLink& link = *theLink;
    const int count = ImageCount(link.appMode);
    for (int k = 0; k < count; ++k) {
        canvas.SetTileScale(Tile(k), link.outputCanvasWidth, link.outputCanvasHeight);
    }
    // Must precede HighlightImage below: it sets link.windowIndex to the top image, which that
    // call then latches.
    ApplyLayerOrder();
    ShowLayerText();
    PlaceAllTiles();
    presets->HighlightPreset(link.presetIndex);
    HighlightImage(link.windowIndex);
    times->HighlightTime(link.transitionTime);
    ApplyAllSourceLocks();
    // After a memory recall the rows show the inputs the processor now uses.
    for (int image = 0; image < count; ++image) {
        HighlightSource(image);
    }
    if (count < kImages) {
        HideImageFourControls();
    }
    for (auto& row : windowRows) {
        row->SetMarkerVisible(false);
    }
}

// This only hides: RefreshPage has no branch that shows these controls again for four images.
void COverlap::HideImageFourControls() {
    // Only the IMG button stays, for output 4.
    sources[3].SetVisible(false);
    WindowRow(3).SetVisible(false);
    imageButtons.At(3)->setText(QStringLiteral("OUT4"));
}
