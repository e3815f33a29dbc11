#include <QLabel>

#include "catalogue.h"
#include "commands.h"
#include "common/busy_check.h"
#include "diagram_button.h"
#include "modes.h"
#include "overlap/image_layers.h"
#include "overlap/overlap.h"
#include "processor_link.h"

namespace {

// The fourth IMG button of App. Mode 6, captioned "OUT4".
constexpr int kOutFour = 3;

}  // namespace

void COverlap::OnImageButton(int n) {
    operations.WaitForWorker();
    if (!LinkOpen(this)) {
        HighlightImage(theLink->windowIndex);
        return;
    }
    ProcessorLink& link = *theLink;
    if (ThreeImages() && n == kOutFour) {
        // Output 4 has no image on this page: select it at once, whatever the switch time.
        link.windowIndex = kOutFour;
        HighlightImage(kOutFour);
        SelectOutput(link, kOutFour);
        return;
    }
    link.windowIndex = n;
    HighlightImage(n);
    RaiseImage(link, n);
    ShowLayerText();
    for (int k = 0; k < ImageCount(link.appMode); ++k) {
        Tile(k)->Select(k == n);
    }
    canvas.editor.BringSelectedToFront();
    SendRaise();
}

void COverlap::SendRaise() {
    ProcessorLink& link = *theLink;
    const int image = link.windowIndex;
    if (link.transitionTime <= 0) {
        SelectOutput(link, image);
        return;
    }
    operations.Run({.text = ProgressText::kUpImage,
                    .send = [image] { SelectOutput(*theLink, image); },
                    .waitMs = OutputSelectWaitMs(link.appMode, link.transitionTime, image)});
}

void COverlap::ApplyLayerOrder() {
    ProcessorLink& link = *theLink;
    // Bottom to top, each tile fronted in turn: the tiles end in the processor's order with
    // the top one selected.
    const int* layers = link.windowLayer;
    const int count = ImageCount(link.appMode);
    for (int i = 0; i < count; ++i) {
        const int image = ThreeImages() ? layers[count - 1 - i] : layers[i];
        if (image < 0 || image >= kImages) {
            continue;
        }
        canvas.editor.UnselectAll();
        Tile(image)->Select(true);
        canvas.editor.BringSelectedToFront();
    }
    link.windowIndex = ThreeImages() ? layers[0] : layers[3];
    canvas.editor.Redraw();
}

void COverlap::ShowLayerText() {
    layerText->setText(LayerText(*theLink));
}

void COverlap::HighlightImage(int n) {
    // In App. Mode 6 too: OUT4 lights when it is the selection, and the image it replaced
    // goes dark, so that the row shows what the processor now works on.
    imageButtons.Latch(n);
}
