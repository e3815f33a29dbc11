#pragma once

#include <string>

// Private-profile (INI) files: section and key names are case-insensitive; a write replaces
// only its own key and keeps every other line, comment and section as it stands.

// The value of `key` in `section`, or `defaultValue` when the file, section or key is missing.
// At most `bufferSize` - 1 characters are returned, as with a fixed-size buffer.
std::string ReadProfileString(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& defaultValue = "",
                              int bufferSize = 260);

// Sets `key` in `section`, creating the section or the file when missing. The file is replaced
// atomically (temporary file in the same folder, then rename); a file that exists but cannot
// be read and written is left as it is. 1 = written, 0 = failed.
int WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                       const std::string& value);
