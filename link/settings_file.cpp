/*
 * Reads and writes one section's keys through the profile functions, going to the file at each
 * call and keeping no copy.
 */
#include "settings_file.h"

#include <climits>
#include <cstdlib>

#include "profile.h"

namespace {

const char* const kSection = "CONNECT";

}  // namespace

std::string SettingsFile::Text(const char* key, size_t maxChars) const {
    return ReadProfileString(path_, kSection, key).substr(0, maxChars);
}

int SettingsFile::Number(const char* key, size_t maxChars) const {
    const std::string text = Text(key, maxChars);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // No digits were found: "" and "abc" give 0, whereas "12ab" gives 12.
    if (end == text.c_str()) {
        return 0;
    }
    // Where long is wider than int, a bare cast would turn 4294967297 into 1.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

void SettingsFile::Write(const char* key, const std::string& value) const {
    WriteProfileString(path_, kSection, key, value);
}

void SettingsFile::Write(const SettingsEntries& entries) const {
    WriteProfileStrings(path_, kSection, entries);
}
