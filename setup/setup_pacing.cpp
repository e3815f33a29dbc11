/*
 * The default wait sleeps for positive times and never asks to stop.
 */
#include "setup_pacing.h"

#include "clock.h"

bool SetupPacing::Wait(int ms) {
    if (ms > 0) {
        SleepMs(ms);
    }
    return true;
}
