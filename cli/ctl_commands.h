#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ctl_values.h"

struct ProcessorLink;

// One command of the catalogue, in kebab case, with its arguments, its frame and the fixed
// wait that follows the frame's 200 ms pause.
struct CtlCommand {
    const char* name;
    std::vector<CtlArgSpec> args;
    // Sends the frame; the bytes sent, 13 or 0.
    std::function<int(ProcessorLink&, const std::vector<int>&)> send;
    // The wait in ms, from the values and the state the read-back left in the record.
    std::function<int(const ProcessorLink&, const std::vector<int>&)> waitMs;
};

const std::vector<CtlCommand>& CtlCatalogue();
const CtlCommand* FindCtlCommand(const std::string& name);
