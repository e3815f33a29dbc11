#pragma once

#include "processor_link.h"

// On the mode pages a window's starts are entered without the processor's fixed offsets.
constexpr int kHStartOffset = 32;
constexpr int kVStartOffset = 8;

// A window as the operator enters and reads it: starts without the offsets.
struct EnteredWindow {
    int width = 0;
    int height = 0;
    int hStart = 0;
    int vStart = 0;
};

EnteredWindow ToEntered(const WindowRect& stored);
WindowRect ToStored(const EnteredWindow& entered);

// Whether an entered window fits an extent (ew x eh) of the record's canvas sizes: width and
// height not negative (sent as 16 bits a negative size is a window some 65 000 pixels wide),
// the stored starts not negative, width at most ew - 64 and height at most eh - 16, and the
// stored window ending inside the extent.
bool EnteredWindowFits(const EnteredWindow& entered, int extentWidth, int extentHeight);
