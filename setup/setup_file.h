#pragma once

#include <string>
#include <vector>

#include "setup_fields.h"

// A setup file: one JSON object, UTF-8, with a format name and version, what was read
// (processorVersion, deviceId, savedAt, program) and the configuration fields.
constexpr const char* kSetupFormat = "vuz460-setup";
constexpr int kSetupVersion = 1;
// Files and inline documents larger than this are refused unread.
constexpr size_t kSetupDocumentLimit = 1 << 20;
// What the file dialogs offer.
constexpr const char* kSetupFileSuffix = ".vuz460.json";

struct SetupDocument {
    // processorVersion, deviceId, savedAt (UTC, ISO 8601), program.
    SetupJson info = SetupJson::object();
    // The configuration fields, as SetupConfigForMode leaves them.
    SetupJson config = SetupJson::object();
};

// Checks every field of `config` against its range and its App. Mode; "" when it is sound,
// otherwise a message naming the field, its value and what is allowed.
std::string CheckSetupConfig(const SetupJson& config);

// Parses and checks a whole document. False with `error` for anything refused: the file is
// then not used at all. Fields this program does not know are left out and named in
// `warnings`.
bool ParseSetupDocument(const std::string& text, SetupDocument& document,
                        std::vector<std::string>& warnings, std::string& error);

// The document as JSON text: indented for a file, one line for the control port.
std::string SetupDocumentText(const SetupDocument& document, bool oneLine);

// The current time as savedAt writes it, "2026-12-25T15:40:00Z".
std::string SetupTimestamp();

// A regular file of at most kSetupDocumentLimit bytes; false with `error` otherwise.
bool ReadSetupFile(const std::string& path, std::string& text, std::string& error);
// Replaces `path` in one step (a temporary file beside it, then a rename), so that an
// interrupted save leaves the old file whole.
bool WriteSetupFile(const std::string& path, const std::string& text, std::string& error);
