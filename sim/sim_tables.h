#pragma once

#include <array>

#include "codes.h"
#include "modes.h"

// Fixed tables of the processor: picture sizes per resolution code and the layer orders of
// the multi-image modes.

struct SimSize {
    int width = 0;
    int height = 0;
};

// False for code 4 and codes outside 0..12.
bool SimResolutionValid(int resolution);
// The active output picture of a resolution code.
SimSize SimOutputSize(int resolution);
// The active input picture: the input drawing area of the program less its margins.
SimSize SimInputSize(int resolution);

// Image slots in stacking order for a layer code: in four-image mode bottom to top, in
// three-image mode top to bottom (entry 3 then always 3). False for unknown codes.
bool SimLayersFromCode(int appMode, int code, std::array<int, 4>& layers);
// The code of a stacking order, or -1 when it has none.
int SimCodeFromLayers(int appMode, const std::array<int, 4>& layers);
// The layer code after `image` has been brought to the top; `code` when nothing changes.
int SimRaiseImage(int appMode, int code, int image);
