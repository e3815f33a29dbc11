#pragma once

#include <array>
#include <cstddef>

#include "codes.h"

// The pairing rule of the multi-image modes: images 1 and 2 form a pair, and images 3 and 4.
// Within a pair V1 and V2 exclude each other, and DVI and HDMI; VGA and SDI are never blocked.
// The page enforces it by enabling and disabling the partner's source buttons.

// Whether each source button is enabled: [image 0..3][input code].
using SourceEnables = std::array<std::array<bool, kInputCount>, 4>;

int SourcePartner(int image);

// Every button of the first `imageCount` images from the inputs they use now alone: enabled
// unless the partner's input excludes it. An image the mode does not show blocks nothing, and
// nothing an earlier input blocked outlives it.
SourceEnables SourceEnablesFor(const int windowInput[4], int imageCount);
