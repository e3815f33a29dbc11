/*
 * Loads a token from a file private to its owner, makes new tokens and compares a given word with
 * the expected one. ReadCtlTokenFile looks at the file's mode, then its size, then the wording,
 * and writes `token` only at the very end, so a failure leaves the caller's value as it was.
 * CtlTokenMatches refuses an empty token, so one that was never set matches nothing.
 */
#include "ctl_token.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kShortestToken = 16;
// A token file is one line; anything longer is not one.
constexpr size_t kLongestFile = 4096;

}  // namespace

bool ReadCtlTokenFile(const std::string& path, std::string& token, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = "cannot read the token file " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    std::string text;
    // Asked of the open descriptor and not of the path, so the mode belongs to the very file that
    // is read below.
    bool ok = fstat(fd, &info) == 0;
    if (!ok || !S_ISREG(info.st_mode)) {
        error = "the token file " + path + " is not a plain file";
    } else if (info.st_mode & (S_IRWXG | S_IRWXO)) {
        ok = false;
        error = "the token file " + path +
                " may be read or written by others: chmod 600 it (mode 0600, owner only)";
    } else {
        // One byte more than the limit: a longer file pushes `text` past 4096, which ends the loop
        // and is refused, while exactly 4096 bytes still pass.
        char chunk[kLongestFile + 1];
        ssize_t n = 0;
        while (text.size() <= kLongestFile && (n = read(fd, chunk, sizeof chunk)) > 0) {
            text.append(chunk, static_cast<size_t>(n));
        }
        if (n < 0 || text.size() > kLongestFile) {
            ok = false;
            error = "the token file " + path + " is not one line of at most " +
                    std::to_string(kLongestFile) + " bytes";
        }
    }
    close(fd);
    if (!ok) {
        return false;
    }
    // Without a line end the search gives npos, and substr then keeps the whole text.
    text = text.substr(0, text.find_first_of("\r\n"));
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    // A blank line has no first character to start from; it becomes "" and fails the length check.
    text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    if (text.size() < kShortestToken || text.find_first_of(" \t") != std::string::npos ||
        std::any_of(text.begin(), text.end(),
                    [](unsigned char c) { return c < 0x21 || c > 0x7E; })) {
        error = "the token in " + path + " must be one word of at least " +
                std::to_string(kShortestToken) + " printable characters";
        return false;
    }
    token = text;
    return true;
}

std::string NewCtlToken() {
    unsigned char bytes[16];
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked for, so each round continues after those
    // already there.
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0) {
            got += static_cast<size_t>(n);
        }
    }
    std::string text;
    // Room for two digits and the closing NUL. %02x keeps a leading zero, so byte 7 gives "07" and
    // the length stays 32.
    char pair[3];
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        text += pair;
    }
    return text;
}

bool CtlTokenMatches(const std::string& given, const std::string& token) {
    // Every byte of the longer one is looked at; a difference in length is one more
    // difference, not an early way out.
    const size_t length = std::max(given.size(), token.size());
    // volatile makes every update take place, so the compiler may not leave out rounds once a
    // difference is found.
    volatile unsigned char difference = given.size() == token.size() ? 0 : 1;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        const unsigned char b = i < token.size() ? static_cast<unsigned char>(token[i]) : 0;
        difference = difference | (a ^ b);
    }
    return difference == 0 && !token.empty();
}
