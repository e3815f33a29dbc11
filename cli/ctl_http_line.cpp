#include "ctl_http_line.h"

#include <algorithm>
#include <cctype>

namespace {

// Every method a browser, a proxy or an HTTP/2 client starts with. Commands are lower case,
// so none of these is ever one.
const char* const kMethods[] = {"GET",     "POST",    "PUT",   "DELETE", "HEAD",
                                "OPTIONS", "CONNECT", "TRACE", "PATCH",  "PRI"};

// RFC 9110 token characters: a header's name is made of these.
bool IsTokenChar(unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool LooksLikeHttp(const std::string& line) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return false;
    }
    const size_t end = line.find_first_of(" \t", start);
    const std::string first = line.substr(start, end == std::string::npos ? end : end - start);
    if (std::any_of(std::begin(kMethods), std::end(kMethods),
                    [&](const char* method) { return first == method; })) {
        return true;
    }
    // "Name:" at the start is a header; no command, option or argument has a colon there.
    const size_t colon = line.find(':', start);
    if (colon != std::string::npos && colon > start &&
        std::all_of(line.begin() + static_cast<long>(start),
                    line.begin() + static_cast<long>(colon),
                    [](unsigned char c) { return IsTokenChar(c); })) {
        return true;
    }
    // A request line in any other form ends with its version.
    const size_t version = line.rfind(" HTTP/");
    return version != std::string::npos && version > start;
}
