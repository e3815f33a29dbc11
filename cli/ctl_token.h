#pragma once

#include <string>

// The secret that every listener reaching beyond this machine asks for.

// The token is the first line of `path`, at least 16 characters. A file that others than its
// owner may read or write is refused: anyone on the machine could take the token from it.
bool ReadCtlTokenFile(const std::string& path, std::string& token, std::string& error);

// 32 hexadecimal digits (128 bits) from the system's random source.
std::string NewCtlToken();

// Takes the same time whatever the bytes, so that the answer's timing gives away no prefix.
bool CtlTokenMatches(const std::string& given, const std::string& token);
