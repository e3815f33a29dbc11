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

// After image `image` has been given its input windowInput[image]: the partner's buttons by
// that input; with VGA or SDI also the image's own buttons that the partner does not block.
void ApplySourceLock(int image, const int windowInput[4], SourceEnables& enabled);

// For images 1..4 in turn, the partner's buttons by the image's input; VGA and SDI (and codes
// outside the table) change nothing, and buttons no rule touches keep their state.
void ApplyAllSourceLocks(const int windowInput[4], SourceEnables& enabled);
