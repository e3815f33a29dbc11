#pragma once

#include <string>
#include <utility>
#include <vector>

// Keys and values to write, in the order given.
using SettingsEntries = std::vector<std::pair<std::string, std::string>>;

// The settings file's one section ("CONNECT"), through which the record and each transport
// read and write their own keys. A missing file or key reads as "".
class SettingsFile {
public:
    explicit SettingsFile(std::string path) : path_(std::move(path)) {}

    // The value of `key`; only its first `maxChars` characters are taken into account.
    std::string Text(const char* key, size_t maxChars = std::string::npos) const;
    // The value as a signed decimal number; text that is no number counts as 0.
    int Number(const char* key, size_t maxChars = std::string::npos) const;
    // An unwritable file is ignored: the record keeps the new values.
    void Write(const char* key, const std::string& value) const;
    // All `entries` in one replacement of the file.
    void Write(const SettingsEntries& entries) const;

private:
    std::string path_;
};
