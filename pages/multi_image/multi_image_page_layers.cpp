#include <QLabel>

#include "background_operation.h"
#include "catalogue.h"
#include "commands.h"
#include "common/busy_check.h"
#include "diagram_button.h"
#include "modes.h"
#include "multi_image/image_layers.h"
#include "multi_image/multi_image_page.h"
#include "processor_link.h"

namespace {

// The fourth IMG button of App. Mode 6, captioned "OUT4".
constexpr int kOutFour = 3;

}  // namespace

void COverlap::OnImageButton(int n) {
    if (!LinkOpen(operations, this)) {
        HighlightImage(theLink->windowIndex);
        return;
    }
    if (ThreeImages() && n == kOutFour) {
        // Output 4 has no image on this page: select it at once, whatever the switch time.
        HighlightImage(kOutFour);
        operations.Run({.work = [](OperationSteps&) {
            theLink->windowIndex = kOutFour;
            SelectOutput(*theLink, kOutFour);
        }});
        return;
    }
    // The page shows the new order at once; the processor follows.
    ProcessorLink& link = *theLink;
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
    const ProcessorLink& link = *theLink;
    const int image = link.windowIndex;
    // Without a switch time the selection is a plain send; with one, the processor's fade
    // runs behind "Up image".
    const int waitMs =
        link.transitionTime <= 0 ? 0 : OutputSelectWaitMs(link.appMode, link.transitionTime, image);
    operations.Run({.text = ProgressText::kUpImage,
                    .waitMs = waitMs,
                    .work = [image, waitMs](OperationSteps& steps) {
                        if (waitMs > 0) {
                            steps.ShowProgress();
                        }
                        SelectOutput(*theLink, image);
                        if (waitMs > 0) {
                            steps.Wait();
                        }
                    }});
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
