#pragma once

#include <functional>
#include <thread>

#include "frame.h"

// A frame written from the UI thread freezes the window for as long as the exchange takes
// (up to 3 s for a processor that stops answering). Debug builds and the tests name the UI
// thread here; every frame written from it is then reported to `caught` before it goes out.
void ForbidFramesFromThread(std::thread::id thread,
                            std::function<void(const CommandFrame&)> caught);
// Lifts the guard.
void AllowFramesFromAnyThread();

// Called by the link for every frame it writes.
void CheckFrameThread(const CommandFrame& frame);
