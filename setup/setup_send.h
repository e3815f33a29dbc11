#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "setup_pacing.h"

struct ProcessorLink;

enum class SetupSent {
    kSent,
    kLost,     // the frame did not go out, the busy check got no answer, or the link hung up
    kBusy,     // the busy check said the processor is working: nothing was sent
    kStopped,  // sent, but the pacing asked to stop during the wait
};

// One catalogue command as the pages send it: the busy check first where they make one, the
// frame with its 200 ms pause, then the command's catalogue wait in the processor's present
// App. Mode and transition time (as the record holds them).
SetupSent SendSetupCommand(ProcessorLink& link, uint8_t code, const std::vector<int>& values,
                           SetupPacing& pacing);

// The commands before which the pages ask whether the processor is busy.
bool SetupNeedsBusyCheck(uint8_t code);

// A read request whose reply came complete, with the marker and the echoed sub-code.
bool SetupAsk(ProcessorLink& link, uint8_t subCode, int index, uint8_t reply[13]);
