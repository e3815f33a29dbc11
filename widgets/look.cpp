/*
 * Keeps one process-wide flag, off until set, without any locking.
 */
#include "look.h"

namespace {

bool highContrast = false;

}  // namespace

void SetHighContrastLook(bool on) {
    highContrast = on;
}

bool HighContrastLook() {
    return highContrast;
}
