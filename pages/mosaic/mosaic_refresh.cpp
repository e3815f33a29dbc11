#include <QRadioButton>

#include "mosaic/mosaic.h"
#include "processor_link.h"

void Mosaic::RefreshPage() {
    const ProcessorLink& link = *theLink;
    SetTileScales();
    autoCalculationButton->SetLatched(true);
    // The tiles name the output they show, also when the page opens on another than OUT1.
    SetTileChannels();
    PlaceInputTile();
    PlaceOutputTile();
    ShowGeometryFields();
    inputs->UpdateInputIndicators();
    presets->HighlightPreset(link.presetIndex);
    HighlightOutput(link.windowIndex);
    inputs->ShowAutoOrTake();
    RefreshReferenceValues();
    inputs->CheckRadiosFromRecord();
}

void Mosaic::HighlightOutput(int k) {
    outputs.Latch(k);
}
