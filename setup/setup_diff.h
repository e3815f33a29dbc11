#pragma once

#include <string>
#include <vector>

#include "setup_fields.h"

// One field whose value on the processor is not the file's.
struct SetupDifference {
    const SetupField* field;
    int index;            // entry of an array field, 0 otherwise
    SetupJson processor;  // null when it was not read
    SetupJson file;
};

// The fields the file holds whose processor value differs or was not read, in the fields'
// order. Fields the file does not hold (null) are not compared.
std::vector<SetupDifference> DiffSetup(const SetupJson& file, const SetupJson& processor);

// "brightness: 50 on the processor, 75 in the file".
std::string SetupDifferenceText(const SetupDifference& difference);
// {"field":"inputWindow","index":5,"label":"inputWindow[5] (M2 slot 1)","processor":...,"file":...}
SetupJson SetupDifferenceJson(const SetupDifference& difference);
SetupJson SetupDifferencesJson(const std::vector<SetupDifference>& differences);
