/*
 * Keeps the stacking order of the images in windowLayer and its code in layerOrder in step, and
 * writes the order as text. Three images are stored top first and four bottom first, so both
 * raising and printing branch on the mode.
 */
#include "image_layers.h"

#include <algorithm>
#include <vector>

#include "layer_codes.h"
#include "modes.h"
#include "processor_link.h"

void RaiseImage(ProcessorLink& link, int n) {
    int* layers = link.windowLayer;
    // Bottom to top: four images keep that order, three keep the reverse.
    std::vector<int> bottomUp;
    if (link.appMode == kThreeImageMode) {
        if (layers[0] == n) {
            return;
        }
        bottomUp = {layers[2], layers[1], layers[0]};
    } else {
        bottomUp = {layers[0], layers[1], layers[2], layers[3]};
    }
    const auto found = std::find(bottomUp.begin(), bottomUp.end(), n);
    if (found == bottomUp.end()) {
        return;
    }
    // With three images, raising image 0 in {2, 1, 0} turns the bottom-up order {0, 1, 2} into {1,
    // 2, 0}, stored as {0, 2, 1}.
    bottomUp.erase(found);
    bottomUp.push_back(n);
    if (link.appMode == kThreeImageMode) {
        layers[0] = bottomUp[2];
        layers[1] = bottomUp[1];
        layers[2] = bottomUp[0];
    } else {
        std::copy(bottomUp.begin(), bottomUp.end(), layers);
    }
    EncodeLayerOrder(link);
}

void EncodeLayerOrder(ProcessorLink& link) {
    const int code = LayerCodeFromWindowLayer(link.appMode, link.windowLayer);
    if (code >= 0) {
        link.layerOrder = code;
    }
}

QString LayerText(const ProcessorLink& link) {
    const int* layers = link.windowLayer;
    if (link.appMode == kThreeImageMode) {
        return QStringLiteral("%1->%2->%3")
            .arg(layers[0] + 1)
            .arg(layers[1] + 1)
            .arg(layers[2] + 1);
    }
    // The top image is the last entry here; the numbers are shown from 1.
    return QStringLiteral("%1->%2->%3->%4")
        .arg(layers[3] + 1)
        .arg(layers[2] + 1)
        .arg(layers[1] + 1)
        .arg(layers[0] + 1);
}
