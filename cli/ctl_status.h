#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ctl_reported.h"

struct ProcessorLink;

// The record's state fields as one JSON object, keys named like the fields in the record's
// order; what the processor did not report is null.
nlohmann::ordered_json StatusJson(const ProcessorLink& link, const CtlKnown& known);
// A summary for people, one "Label: value" per entry: input names, mode and resolution
// texts; what the processor did not report is left out.
std::vector<std::string> StatusText(const ProcessorLink& link, const CtlKnown& known);

// status --all: after the read-back of the App. Mode, the reads the pages make on their own:
// every window border and layer border as the Colour page reads them, and the windows of
// every slot of the memory in use. The slot the processor reported stays selected.
void ReadTheRest(ProcessorLink& link);
