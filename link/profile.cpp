#include "profile.h"

#include <fcntl.h>
#include <limits.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

// A settings file holds a few hundred bytes; anything far larger is not one, and reading it
// whole (a file named like it on a device, say) would only cost memory and time.
constexpr off_t kMaxFileBytes = 1 << 20;
// Editors on Windows put this in front of a UTF-8 file; it is kept, but is no part of the text.
const std::string kByteOrderMark = "\xEF\xBB\xBF";
// As the kernel's own limit on following links, so a loop of links ends.
constexpr int kMaxLinks = 40;

struct Line {
    std::string text;  // as stored, without the line break
    bool crlf = false;
};

struct Profile {
    std::vector<Line> lines;
    bool byteOrderMark = false;
};

enum class FileRead { Missing, Read, Refused };

std::string Trim(const std::string& text) {
    const char* spaces = " \t\r";
    const size_t first = text.find_first_not_of(spaces);
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool Quoted(const std::string& value) {
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
           value.back() == value.front();
}

// Reading takes blanks off both ends and one pair of quotes off a quoted value, so a value
// that has either is written in quotes to read back as it was.
std::string Stored(const std::string& value) {
    if (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || Quoted(value))) {
        return "\"" + value + "\"";
    }
    return value;
}

void SplitLines(std::string data, Profile& profile) {
    profile.byteOrderMark = data.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
    if (profile.byteOrderMark) {
        data.erase(0, kByteOrderMark.size());
    }
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string::npos) {
            end = data.size();
        }
        Line line{data.substr(start, end - start)};
        line.crlf = !line.text.empty() && line.text.back() == '\r';
        if (line.crlf) {
            line.text.pop_back();
        }
        profile.lines.push_back(line);
        start = end + 1;
    }
}

// Only a regular file of a sane size is read, and opening never blocks: a FIFO of that name
// would otherwise wait for a writer for ever.
FileRead ReadProfile(const std::string& path, Profile& profile) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? FileRead::Missing : FileRead::Refused;
    }
    struct stat info {};
    std::string data;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxFileBytes;
    char buffer[4096];
    while (ok) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        data.append(buffer, static_cast<size_t>(n));
        // The file may grow while it is read.
        ok = data.size() <= static_cast<size_t>(kMaxFileBytes);
    }
    close(fd);
    if (!ok) {
        return FileRead::Refused;
    }
    SplitLines(std::move(data), profile);
    return FileRead::Read;
}

// The section name of a "[name]" line, or false when the line starts no section.
bool SectionName(const std::string& text, std::string& name) {
    const std::string trimmed = Trim(text);
    if (trimmed.size() < 2 || trimmed.front() != '[') {
        return false;
    }
    const size_t close = trimmed.find(']');
    if (close == std::string::npos) {
        return false;
    }
    name = Trim(trimmed.substr(1, close - 1));
    return true;
}

// Key and value of a "key=value" line; comments and lines without '=' carry none.
bool KeyValue(const std::string& text, std::string& key, std::string& value) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') {
        return false;
    }
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    key = Trim(trimmed.substr(0, equals));
    value = Trim(trimmed.substr(equals + 1));
    if (Quoted(value)) {
        value = value.substr(1, value.size() - 2);
    }
    return true;
}

std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at, existing or not: a save goes there, so the
// link stays a link.
std::string LinkTarget(std::string path) {
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        char target[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0) {
            return path;
        }
        const std::string next(target, static_cast<size_t>(n));
        path = next.front() == '/' ? next : Folder(path) + "/" + next;
    }
    return path;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAllAt(int fd, const char* data, size_t size, off_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Not atomic, but the only way left when the folder takes no temporary file, or when the
// replacement could not be given the file's owner. The part beyond the old end goes first:
// when the disk is full that fails while the old content is still whole, and the file is cut
// back to it. Writing over the old bytes then needs no new space.
bool RewriteInPlace(const std::string& path, const std::string& data) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const size_t oldSize = ok ? static_cast<size_t>(info.st_size) : 0;
    if (ok && data.size() > oldSize) {
        ok = WriteAllAt(fd, data.data() + oldSize, data.size() - oldSize,
                        static_cast<off_t>(oldSize));
        if (!ok) {
            (void)!ftruncate(fd, static_cast<off_t>(oldSize));
        }
    }
    ok = ok && WriteAllAt(fd, data.data(), std::min(oldSize, data.size()), 0) &&
         ftruncate(fd, static_cast<off_t>(data.size())) == 0 && fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

// `existing` is the file being replaced, or nullptr when there is none yet.
bool ReplaceFile(const std::string& path, const std::string& data, const struct stat* existing) {
    static std::atomic<int> counter{0};
    const std::string temp = Folder(path) + "/." + path.substr(path.rfind('/') + 1) + ".tmp." +
                             std::to_string(getpid()) + "." + std::to_string(++counter);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return existing != nullptr && RewriteInPlace(path, data);
    }
    // A save by another user (root, typically) must not take the file from its owner.
    if (existing != nullptr && (fchown(fd, existing->st_uid, existing->st_gid) != 0 ||
                                fchmod(fd, existing->st_mode & 07777) != 0)) {
        close(fd);
        unlink(temp.c_str());
        return RewriteInPlace(path, data);
    }
    const bool ok = WriteAll(fd, data) && fsync(fd) == 0;
    if (close(fd) != 0 || !ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

// An advisory lock on the folder of the file, held for a whole load or load-modify-write: the
// file itself is replaced by a rename, so a lock on it would be on the old file. Two instances
// that save at once then save one after the other, each over the other's whole result.
class FolderLock {
public:
    FolderLock(const std::string& path, int operation)
        : fd_(open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0) {
            while (flock(fd_, operation) != 0 && errno == EINTR) {
            }
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// Sets `key` in `section` among `lines` as one save of that key alone would.
void SetKey(std::vector<Line>& lines, bool crlf, const std::string& section, const std::string& key,
            const std::string& value) {
    const Line entry{key + "=" + Stored(value), crlf};
    bool inSection = false;
    bool sectionFound = false;
    size_t insertAt = lines.size();  // after the last non-blank line of the section
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string name, lineKey, lineValue;
        if (SectionName(lines[i].text, name)) {
            if (inSection) {
                break;
            }
            inSection = SameName(name, section);
            if (inSection) {
                sectionFound = true;
                insertAt = i + 1;
            }
        } else if (inSection) {
            if (KeyValue(lines[i].text, lineKey, lineValue) && SameName(lineKey, key)) {
                lines[i].text = entry.text;
                return;
            }
            if (!Trim(lines[i].text).empty()) {
                insertAt = i + 1;
            }
        }
    }
    if (sectionFound) {
        lines.insert(lines.begin() + static_cast<long>(insertAt), entry);
    } else {
        lines.push_back(Line{"[" + section + "]", crlf});
        lines.push_back(entry);
    }
}

// Said once per run: the operator needs to know why the settings stop being saved, not at
// every save.
void SayTooLarge(const std::string& path) {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) {
        std::fprintf(stderr,
                     "vuz460: %s would grow beyond 1 MiB, and a file that large is not read; "
                     "it is left as it is and the settings are not saved\n",
                     path.c_str());
    }
}

}  // namespace

std::string ReadProfileString(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& defaultValue,
                              int bufferSize) {
    Profile profile;
    std::string result = defaultValue;
    FolderLock lock(LinkTarget(path), LOCK_SH);
    if (ReadProfile(path, profile) == FileRead::Read) {
        bool inSection = false;
        for (const Line& line : profile.lines) {
            std::string name, lineKey, value;
            if (SectionName(line.text, name)) {
                inSection = SameName(name, section);
            } else if (inSection && KeyValue(line.text, lineKey, value) && SameName(lineKey, key)) {
                result = value;
                break;
            }
        }
    }
    if (bufferSize > 0 && result.size() > static_cast<size_t>(bufferSize - 1)) {
        result.resize(bufferSize - 1);
    }
    return result;
}

int WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                       const std::string& value) {
    return WriteProfileStrings(path, section, {{key, value}});
}

int WriteProfileStrings(const std::string& path, const std::string& section,
                        const std::vector<std::pair<std::string, std::string>>& entries) {
    const std::string target = LinkTarget(path);
    FolderLock lock(target, LOCK_EX);
    Profile profile;
    const FileRead read = ReadProfile(target, profile);
    struct stat existing {};
    if (read == FileRead::Refused) {
        return 0;
    }
    // A file that may not be written stays as it is, although the rename through its folder
    // would get past its permissions; so does one without any write bit, which root could
    // write. One that may not be read would lose its other lines.
    if (read == FileRead::Read &&
        (stat(target.c_str(), &existing) != 0 || (existing.st_mode & 0222) == 0 ||
         faccessat(AT_FDCWD, target.c_str(), R_OK | W_OK, AT_EACCESS) != 0)) {
        return 0;
    }
    std::vector<Line>& lines = profile.lines;
    const bool crlf = !lines.empty() && lines.front().crlf;
    for (const auto& [key, value] : entries) SetKey(lines, crlf, section, key, value);

    std::string data = profile.byteOrderMark ? kByteOrderMark : "";
    for (const Line& line : lines) {
        data += line.text;
        data += line.crlf ? "\r\n" : "\n";
    }
    // Written, it would never be read again, nor saved over.
    if (data.size() > static_cast<size_t>(kMaxFileBytes)) {
        SayTooLarge(target);
        return 0;
    }
    return ReplaceFile(target, data, read == FileRead::Read ? &existing : nullptr) ? 1 : 0;
}
