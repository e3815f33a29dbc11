#include "profile.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <vector>

namespace {

struct Line {
    std::string text;  // as stored, without the line break
    bool crlf = false;
};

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

bool ReadLines(const std::string& path, std::vector<Line>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string text;
    while (std::getline(in, text)) {
        Line line;
        line.crlf = !text.empty() && text.back() == '\r';
        if (line.crlf) {
            text.pop_back();
        }
        line.text = text;
        lines.push_back(line);
    }
    return true;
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
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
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

bool ReplaceFile(const std::string& path, const std::string& data) {
    static std::atomic<int> counter{0};
    const std::string temp = Folder(path) + "/." + path.substr(path.rfind('/') + 1) + ".tmp." +
                             std::to_string(getpid()) + "." + std::to_string(++counter);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0) {
        fchmod(fd, existing.st_mode & 07777);
    }
    const bool ok = WriteAll(fd, data) && fsync(fd) == 0;
    if (close(fd) != 0 || !ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string ReadProfileString(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& defaultValue,
                              int bufferSize) {
    std::vector<Line> lines;
    std::string result = defaultValue;
    if (ReadLines(path, lines)) {
        bool inSection = false;
        for (const Line& line : lines) {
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
    std::vector<Line> lines;
    // A file that may not be written stays as it is, although the rename through its folder
    // would get past its permissions; one that may not be read would lose its other lines.
    if (faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) == 0 &&
        (faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) != 0 ||
         !ReadLines(path, lines))) {
        return 0;
    }
    const bool crlf = !lines.empty() && lines.front().crlf;
    const Line entry{key + "=" + value, crlf};

    bool inSection = false;
    bool sectionFound = false;
    size_t insertAt = lines.size();  // after the last non-blank line of the section
    bool done = false;
    for (size_t i = 0; i < lines.size() && !done; ++i) {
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
                done = true;
            } else if (!Trim(lines[i].text).empty()) {
                insertAt = i + 1;
            }
        }
    }
    if (!done) {
        if (sectionFound) {
            lines.insert(lines.begin() + static_cast<long>(insertAt), entry);
        } else {
            lines.push_back(Line{"[" + section + "]", crlf});
            lines.push_back(entry);
        }
    }

    std::string data;
    for (const Line& line : lines) {
        data += line.text;
        data += line.crlf ? "\r\n" : "\n";
    }
    return ReplaceFile(path, data) ? 1 : 0;
}
