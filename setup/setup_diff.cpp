/*
 * Compares a setup file with the processor's values and presents the mismatches as text or JSON.
 * DiffSetup walks SetupFields() and reads both sides through SetupValue; the other functions
 * format the records it returns. Those records copy both values but point into the static field
 * table for the field.
 */
#include "setup_diff.h"

std::vector<SetupDifference> DiffSetup(const SetupJson& file, const SetupJson& processor) {
    std::vector<SetupDifference> differences;
    for (const SetupField& field : SetupFields()) {
        // A single-valued field has entries 0, so std::max gives it one pass with index 0.
        for (int i = 0; i < std::max(field.entries, 1); ++i) {
            const SetupJson& wanted = SetupValue(file, field, i);
            if (wanted.is_null()) {
                continue;
            }
            const SetupJson& now = SetupValue(processor, field, i);
            if (now != wanted) {
                differences.push_back({&field, i, now, wanted});
            }
        }
    }
    return differences;
}

std::string SetupDifferenceText(const SetupDifference& d) {
    return SetupFieldLabel(*d.field, d.index) + ": " + SetupValueText(*d.field, d.processor) +
           (d.processor.is_null() ? "" : " on the processor") + ", " +
           SetupValueText(*d.field, d.file) + " in the file";
}

SetupJson SetupDifferenceJson(const SetupDifference& d) {
    SetupJson j;
    j["field"] = d.field->name;
    // Single-valued fields get no "index" key.
    if (d.field->entries > 0) {
        j["index"] = d.index;
    }
    j["label"] = SetupFieldLabel(*d.field, d.index);
    j["processor"] = d.processor;
    j["file"] = d.file;
    return j;
}

SetupJson SetupDifferencesJson(const std::vector<SetupDifference>& differences) {
    SetupJson list = SetupJson::array();
    for (const SetupDifference& d : differences) list.push_back(SetupDifferenceJson(d));
    return list;
}
