#pragma once

#include "simulator.h"

// Window starts are stored with the fixed offsets the pages expect.
constexpr int kSimHOffset = 32;
constexpr int kSimVOffset = 8;

// Lays out the windows, the unit areas and the LED total of all four memories for the
// resolution and App. Mode in `state`, and puts the layer order back to its first code.
void ApplySimLayout(SimState& state);

// The input window that auto calculation derives from the LED total and a unit area
// (starts with their offsets), or false when the LED total is zero.
bool SimAutoInputWindow(const SimState& state, const SimRect& unit, SimRect& input);
