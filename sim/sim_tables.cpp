/*
 * Answers lookups in constant tables indexed by code: picture sizes by resolution, and image
 * orders by layer code for two modes. Raising an image turns a code into its order, moves that
 * image to the top and searches the same table for the resulting code. Nothing here keeps state,
 * and unknown codes yield a zero size, false, -1 or the code passed in.
 */
#include "sim_tables.h"

#include <algorithm>
#include <vector>

namespace {

struct ResolutionSizes {
    SimSize output;
    SimSize input;
};

// Inputs are shown at 1920x1080 except where the output itself is smaller.
constexpr ResolutionSizes kSizes[13] = {
    {{1024, 768}, {1024, 768}},
    {{1440, 1440}, {1920, 1080}},
    {{1280, 1024}, {1280, 1024}},
    {{1920, 1200}, {1920, 1200}},
    {{0, 0}, {0, 0}},
    {{1920, 1080}, {1920, 1080}},
    {{1920, 1080}, {1920, 1080}},
    {{2560, 816}, {1920, 1080}},
    {{2880, 800}, {1920, 1080}},
    {{3072, 720}, {1920, 1080}},
    {{3600, 600}, {1920, 1080}},
    {{1200, 1600}, {1200, 1600}},
    {{1600, 1344}, {1920, 1080}},
};

// A row's position is its layer code, so the rows must not be reordered. All 24 orders of four
// images appear, once each.
constexpr std::array<int, 4> kFourImageLayers[24] = {
    {0, 1, 2, 3}, {1, 0, 2, 3}, {0, 2, 1, 3}, {2, 0, 1, 3}, {1, 2, 0, 3}, {2, 1, 0, 3},
    {0, 1, 3, 2}, {1, 0, 3, 2}, {0, 3, 1, 2}, {3, 0, 1, 2}, {3, 1, 0, 2}, {1, 3, 0, 2},
    {0, 3, 2, 1}, {3, 0, 2, 1}, {0, 2, 3, 1}, {2, 0, 3, 1}, {2, 3, 0, 1}, {3, 2, 0, 1},
    {3, 2, 1, 0}, {2, 3, 1, 0}, {3, 1, 2, 0}, {1, 3, 2, 0}, {1, 2, 3, 0}, {2, 1, 3, 0},
};

constexpr std::array<int, 4> kThreeImageLayers[6] = {
    {2, 1, 0, 3}, {2, 0, 1, 3}, {1, 2, 0, 3}, {1, 0, 2, 3}, {0, 1, 2, 3}, {0, 2, 1, 3},
};

}  // namespace

bool SimResolutionValid(int resolution) {
    return resolution >= 0 && resolution <= 12 && resolution != 4;
}

SimSize SimOutputSize(int resolution) {
    return SimResolutionValid(resolution) ? kSizes[resolution].output : SimSize{};
}

SimSize SimInputSize(int resolution) {
    return SimResolutionValid(resolution) ? kSizes[resolution].input : SimSize{};
}

bool SimLayersFromCode(int appMode, int code, std::array<int, 4>& layers) {
    if (appMode == kFourImageMode && code >= 0 && code < 24) {
        layers = kFourImageLayers[code];
        return true;
    }
    if (appMode == kThreeImageMode && code >= 0 && code < 6) {
        layers = kThreeImageLayers[code];
        return true;
    }
    return false;
}

// Rows are compared whole, so in three-image mode a fourth entry other than 3 matches nothing.
int SimCodeFromLayers(int appMode, const std::array<int, 4>& layers) {
    if (appMode == kFourImageMode) {
        for (int code = 0; code < 24; ++code) {
            if (kFourImageLayers[code] == layers)
                return code;
        }
    } else if (appMode == kThreeImageMode) {
        for (int code = 0; code < 6; ++code) {
            if (kThreeImageLayers[code] == layers)
                return code;
        }
    }
    return -1;
}

// In four-image mode, raising image 0 from code 0 turns {0, 1, 2, 3} into {1, 2, 3, 0}, code 22.
// In three-image mode code 0 lists {2, 1, 0} top first; raising 0 gives {0, 2, 1}, code 5.
int SimRaiseImage(int appMode, int code, int image) {
    std::array<int, 4> layers;
    if (!SimLayersFromCode(appMode, code, layers))
        return code;
    // Work bottom to top, whichever way the mode lists its layers.
    std::vector<int> bottomUp;
    if (appMode == kFourImageMode) {
        bottomUp.assign(layers.begin(), layers.end());
    } else {
        bottomUp = {layers[2], layers[1], layers[0]};
    }
    auto found = std::find(bottomUp.begin(), bottomUp.end(), image);
    // Image 3 in three-image mode ends here, since only the first three entries were copied.
    if (found == bottomUp.end())
        return code;
    bottomUp.erase(found);
    bottomUp.push_back(image);
    if (appMode == kFourImageMode) {
        std::copy(bottomUp.begin(), bottomUp.end(), layers.begin());
    } else {
        layers = {bottomUp[2], bottomUp[1], bottomUp[0], 3};
    }
    int raised = SimCodeFromLayers(appMode, layers);
    return raised < 0 ? code : raised;
}
