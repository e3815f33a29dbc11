#include "layer_codes.h"

#include "modes.h"

namespace {

// Images numbered 1..4, listed from the top layer down, by code: the way the processor's
// documentation prints the table, so that each row can be checked against it.
constexpr int kFourImagesTopDown[kFourImageLayerCodes][4] = {
    {4, 3, 2, 1}, {4, 3, 1, 2}, {4, 2, 3, 1}, {4, 2, 1, 3}, {4, 1, 3, 2}, {4, 1, 2, 3},
    {3, 4, 2, 1}, {3, 4, 1, 2}, {3, 2, 4, 1}, {3, 2, 1, 4}, {3, 1, 2, 4}, {3, 1, 4, 2},
    {2, 3, 4, 1}, {2, 3, 1, 4}, {2, 4, 3, 1}, {2, 4, 1, 3}, {2, 1, 4, 3}, {2, 1, 3, 4},
    {1, 2, 3, 4}, {1, 2, 4, 3}, {1, 3, 2, 4}, {1, 3, 4, 2}, {1, 4, 3, 2}, {1, 4, 2, 3},
};

constexpr int kThreeImagesTopDown[kThreeImageLayerCodes][3] = {
    {3, 2, 1}, {3, 1, 2}, {2, 3, 1}, {2, 1, 3}, {1, 2, 3}, {1, 3, 2},
};

// windowLayer of a row: bottom-up indices with four images, top-down ones with three.
void ToWindowLayer(int appMode, int code, int windowLayer[4]) {
    if (appMode == kFourImageMode) {
        for (int i = 0; i < 4; ++i) {
            windowLayer[i] = kFourImagesTopDown[code][3 - i] - 1;
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            windowLayer[i] = kThreeImagesTopDown[code][i] - 1;
        }
        windowLayer[3] = 3;
    }
}

int CodeCount(int appMode) {
    return appMode == kFourImageMode    ? kFourImageLayerCodes
           : appMode == kThreeImageMode ? kThreeImageLayerCodes
                                        : 0;
}

}  // namespace

bool WindowLayerFromCode(int appMode, int code, int windowLayer[4]) {
    if (code < 0 || code >= CodeCount(appMode)) {
        return false;
    }
    ToWindowLayer(appMode, code, windowLayer);
    return true;
}

int LayerCodeFromWindowLayer(int appMode, const int windowLayer[4]) {
    for (int code = 0; code < CodeCount(appMode); ++code) {
        int row[4];
        ToWindowLayer(appMode, code, row);
        if (row[0] == windowLayer[0] && row[1] == windowLayer[1] && row[2] == windowLayer[2] &&
            row[3] == windowLayer[3]) {
            return code;
        }
    }
    return -1;
}
