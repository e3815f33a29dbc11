#pragma once

#include <string>
#include <utility>
#include <vector>

// Private-profile (INI) files: section and key names are case-insensitive; a write replaces
// only its own key and keeps every other line, comment and section as it stands. Only a
// regular file of at most 1 MiB is read (anything else reads as missing and is never written);
// a leading UTF-8 byte-order mark is skipped and kept.

// The value of `key` in `section`, or `defaultValue` when the file, section or key is missing.
// At most `bufferSize` - 1 characters are returned, as with a fixed-size buffer.
std::string ReadProfileString(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& defaultValue = "",
                              int bufferSize = 260);

// Sets `key` in `section`, creating the section or the file when missing. A value with blanks
// at its ends or in quotes is written in quotes, so that it reads back as it was. A symbolic
// link is followed and its target written. The file is replaced atomically (temporary file
// in the same folder, owner and mode kept, then rename), or rewritten in place when the
// folder takes no temporary file or the owner cannot be kept. A file that exists but cannot
// be read and written, or has no write bit at all, is left as it is. 1 = written, 0 = failed.
int WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                       const std::string& value);
// Sets several keys in one replacement of the file, in the order given, as that many single
// writes would. The whole load-modify-write holds an advisory lock on the file's folder
// (readers take it shared), so two programs saving at once never mix their keys. A file the
// save would grow beyond 1 MiB is left as it is, with one line on standard error per run;
// rewritten in place, a file is never shortened or half-written for want of space.
int WriteProfileStrings(const std::string& path, const std::string& section,
                        const std::vector<std::pair<std::string, std::string>>& entries);
