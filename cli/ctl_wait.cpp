/*
 * Waits for a given time, in one sleep or in steps, while it draws a countdown and watches a stop
 * flag, each of them optional in CtlPacing. The flag is looked at between steps, so a stop takes
 * effect after at most one step.
 */
#include "ctl_wait.h"

#include <string>

#include "clock.h"

namespace {

constexpr int kStepMs = 1000;

// Without a flag the wait cannot be stopped.
bool Stopping(const CtlPacing& pacing) {
    return pacing.stopping && pacing.stopping->load();
}

}  // namespace

bool KeepWait(int ms, const CtlPacing& pacing) {
    if (ms <= 0) {
        return true;
    }
    if (pacing.waiting) {
        pacing.waiting(ms);
    }
    if (!pacing.countdown && !pacing.stopping) {
        SleepMs(ms);
        return true;
    }
    std::string shown;
    for (int left = ms; left > 0;) {
        if (Stopping(pacing)) {
            break;
        }
        if (pacing.countdown) {
            // Rounded up: 1500 ms left shows 2 s, and the text never reaches 0.
            const int seconds = (left + 999) / 1000;
            std::string text = "waiting " + std::to_string(seconds) + " s for the processor …";
            // Padding wipes what a longer previous text left behind.
            *pacing.countdown << "\r" << text
                              << std::string(
                                     shown.size() > text.size() ? shown.size() - text.size() : 0,
                                     ' ')
                              << std::flush;
            shown = text;
        }
        // The odd part first, so the seconds shown change on whole seconds.
        const int step = left % kStepMs ? left % kStepMs : kStepMs;
        SleepMs(step);
        left -= step;
    }
    if (pacing.countdown && !shown.empty()) {
        *pacing.countdown << "\r" << std::string(shown.size(), ' ') << "\r" << std::flush;
    }
    // Asked once more, so a stop that came during the last step also gives false.
    return !Stopping(pacing);
}
