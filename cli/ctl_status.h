#pragma once

#include <ostream>

struct ProcessorLink;

// The record's state fields as one JSON object, keys named like the fields.
void PrintStatusJson(const ProcessorLink& link, std::ostream& out);
// A summary for people: input names, mode and resolution texts.
void PrintStatusText(const ProcessorLink& link, std::ostream& out);
