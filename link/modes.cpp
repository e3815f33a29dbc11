/*
 * Answers App. Mode and resolution questions by plain comparison, without state; an unknown mode
 * index belongs to no group and counts 0.
 */
#include "modes.h"

bool IsSwitcherMode(int appMode) {
    return appMode == kSwitcherMode;
}

bool IsMosaicMode(int appMode) {
    return appMode >= 1 && appMode <= 3;
}

bool IsMultiImageMode(int appMode) {
    return appMode == kFourImageMode || appMode == kThreeImageMode;
}

int ImageCount(int appMode) {
    return appMode == kFourImageMode ? 4 : appMode == kThreeImageMode ? 3 : 0;
}

int MosaicOutputCount(int appMode) {
    // Index 2 gives 3 outputs.
    return IsMosaicMode(appMode) ? appMode + 1 : 0;
}

bool WipesAvailable(int resolution) {
    // Only the listed codes are refused, so an unknown code passes.
    return resolution != 7 && resolution != 8 && resolution != 9 && resolution != 10 &&
           resolution != 12;
}

bool Out4FixedAllowed(int appMode) {
    return appMode != 3 && appMode != 4;
}
