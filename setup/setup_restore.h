#pragma once

#include <string>
#include <vector>

#include "setup_diff.h"
#include "setup_pacing.h"

struct ProcessorLink;

struct SetupRestore {
    enum class Outcome {
        kDone,      // everything sent took
        kNotTaken,  // sent, but the read-back shows fields that did not take (`notTaken`)
        kLinkLost,  // stopped at once: the link dropped or the processor stopped answering
        kBusy,      // stopped: the processor was busy before a command that needs it idle
        kStopped,   // stopped on request during a wait
    };
    Outcome outcome = Outcome::kDone;
    // One line per command sent, in order.
    std::vector<std::string> sent;
    // For a restore that stopped: where, and how far it got.
    std::string failure;
    std::vector<SetupDifference> notTaken;
    // The configuration read back at the end.
    SetupJson after;
};

// Restores `file` (a checked configuration) to the processor whose configuration
// `processor` was just read (ReadSetup). Sends only what differs, in an order the processor
// takes: resolution and App. Mode (then reads the processor again), output 4, PIP, the wall;
// per memory the recall, unit screens and windows; the memory of the file recalled; inputs
// and layers, borders, colour and brightness, transition and switching mode. Every busy
// check and catalogue wait is kept; on a lost link it stops at once and sends nothing more.
// Afterwards everything is read back and compared with the file.
SetupRestore RestoreSetup(ProcessorLink& link, const SetupJson& file, const SetupJson& processor,
                          SetupPacing& pacing);
