#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ctl_values.h"

struct ProcessorLink;

// What the pages read back once a command's wait is over.
enum class CtlReadBack {
    kNone,
    kStatus,
    kStatusAfterPreselect,  // SetSwitchMode: only when switching to preselect + TAKE
    kFull,
    kFullInMosaic,  // SelectOutput: the Mosaic page's memory worker follows it
};

// One command of the link's catalogue, in kebab case, with its arguments in the order of the
// entry's parameter layout; frame and wait come from the catalogue entry of `code`.
struct CtlCommand {
    const char* name;
    std::vector<CtlArgSpec> args;
    uint8_t code;
    // The pages send `ReadyProbe` first and refuse while the processor is busy.
    bool guarded = false;
    CtlReadBack readBack = CtlReadBack::kNone;
};

// The read-back that follows `command` with `values`, in the state the record holds before it.
CtlReadBack ReadBackAfter(const CtlCommand& command, const ProcessorLink& link,
                          const std::vector<int>& values);

const std::vector<CtlCommand>& CtlCatalogue();
const CtlCommand* FindCtlCommand(const std::string& name);
