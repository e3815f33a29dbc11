#pragma once

#include "processor_link.h"

// The window of image k (0..3) in the current memory.
WindowRect& ImageWindow(ProcessorLink& link, int k);

// A tile edit may make a window larger than the processor takes: at most canvasWidth - 64
// wide and canvasHeight - 16 high (the canvas sizes include those margins). True when cut.
bool ClampImageWindow(WindowRect& window, int canvasWidth, int canvasHeight);
// False for the canvas of a resolution outside the table, on which every window would be cut
// to a negative size.
bool ImageWindowLimitsKnown(int canvasWidth, int canvasHeight);
