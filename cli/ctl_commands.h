#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ctl_values.h"

// One command of the link's catalogue, in kebab case, with its arguments in the order of the
// entry's parameter layout; frame and wait come from the catalogue entry of `code`.
struct CtlCommand {
    const char* name;
    std::vector<CtlArgSpec> args;
    uint8_t code;
};

const std::vector<CtlCommand>& CtlCatalogue();
const CtlCommand* FindCtlCommand(const std::string& name);
