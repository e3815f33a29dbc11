#pragma once

#include <string>

#include "setup_fields.h"
#include "setup_pacing.h"

struct ProcessorLink;

// What reading a processor's whole configuration gave.
struct SetupReading {
    enum class Outcome {
        kDone,
        kNoAnswer,  // a read or the busy check got no reply: the link is lost
        kBusy,      // the processor was busy before a memory recall
        kStopped,   // the pacing asked to stop during a wait
    };
    Outcome outcome = Outcome::kDone;
    std::string error;
    // Every field of SetupFields() (null where the mode has none or it was not read).
    SetupJson config = EmptySetupConfig();
};

// Reads the configuration: status and picture, the windows of the memory in use (of every
// memory with `allMemories`, recalling M1..M4 in turn with the recall waits and then the one
// in use again), the borders as the Colour page reads them. The record is left with the
// values of the memory in use, as after a read-back.
SetupReading ReadSetup(ProcessorLink& link, bool allMemories, SetupPacing& pacing);

// Reads the windows of memory `memory` (the one the processor has recalled) into `config`.
// False when a read got no answer.
bool ReadSetupMemory(ProcessorLink& link, int memory, SetupJson& config);

// Whether reading every memory would recall memories, and so change what the wall shows.
bool SetupReadRecalls(int appMode, int pipEnabled);
