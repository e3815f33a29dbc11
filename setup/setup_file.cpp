/*
 * Turns a saved configuration into checked JSON and back, and moves the text to and from disk.
 * ParseSetupDocument tests size, nesting, JSON syntax, format and version in that order, then
 * splits the fields into info and config and hands the config to CheckSetupConfig. The check
 * helpers return an empty string for a good value and a message otherwise, so the first message
 * ends the check and becomes the error. SetupDocumentText goes the other way. The two file
 * functions handle plain text only, and the counter for temporary names is the only state kept
 * between calls.
 */
#include "setup_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "codes.h"

namespace {

// A setup document nests three levels deep (document, array, window); anything much deeper
// is refused before the parser sees it.
constexpr int kDeepestNesting = 8;

// Parsing sorts these keys into `info` instead of the configuration, and writing follows this
// order. A key missing here would be reported as unknown on reading and dropped on writing.
const char* const kInfoKeys[] = {"processorVersion", "deviceId", "savedAt", "program"};

// Keeps messages short when the offending value is a whole array or object: after 40 bytes the
// JSON text is cut and an ellipsis added.
std::string Quoted(const SetupJson& value) {
    std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 40) + "…" : text;
}

// Counts open brackets in one pass without parsing. Brackets inside strings must not count, so the
// scan tracks whether it is in one; eight open levels pass, the ninth returns true.
bool TooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kDeepestNesting) {
                return true;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

// Names the mode for messages. Only mode 0 gets the PIP suffix, since PIP changes which fields
// apply there.
std::string ModeText(int appMode, int pip) {
    std::string text = AppModeName(appMode);
    if (appMode == 0) {
        text += pip ? " with PIP on" : " with PIP off";
    }
    return text;
}

// A whole number as a long; a number too large for one stands beyond every range.
bool WholeNumber(const SetupJson& v, long& value) {
    // The test is on the JSON type, not the value: 75.0 is stored as a float and is refused, as
    // are true and "75".
    if (!v.is_number_integer()) {
        return false;
    }
    // Without the cap, an unsigned value beyond the range of long could turn negative:
    // 18446744073709551615 would read as -1. It becomes 2147483648 instead, one above the largest
    // 32-bit int, so a range check with int limits still refuses it.
    value =
        v.is_number_unsigned() && v.get<uint64_t>() > 0x7FFFFFFFu ? 0x7FFFFFFFL + 1 : v.get<long>();
    return true;
}

// A whole number in low..high, or a message.
std::string CheckInt(const std::string& label, const SetupJson& v, long low, long high) {
    long value = 0;
    if (!WholeNumber(v, value)) {
        return label + " must be a whole number, got " + Quoted(v);
    }
    if (value < low || value > high) {
        return label + " is " + Quoted(v) + "; allowed " + std::to_string(low) + ".." +
               std::to_string(high);
    }
    return "";
}

// Requires an object with exactly the listed members, each a whole number from 0 to its paired
// limit. The first pass finds missing or out-of-range members, the second finds extra ones, so a
// misspelt name is reported as missing before it is reported as unknown.
std::string CheckMembers(const std::string& label, const SetupJson& v,
                         const std::vector<std::pair<const char*, int>>& members) {
    if (!v.is_object()) {
        return label + " must be an object, got " + Quoted(v);
    }
    for (const auto& [key, high] : members) {
        if (!v.contains(key)) {
            return label + " has no \"" + key + "\"";
        }
        if (std::string e = CheckInt(label + "." + key, v[key], 0, high); !e.empty()) {
            return e;
        }
    }
    for (const auto& [key, value] : v.items()) {
        bool known = false;
        for (const auto& member : members) known = known || key == member.first;
        if (!known) {
            return label + " has an unknown member \"" + key + "\"";
        }
    }
    return "";
}

// Checks one entry that is present and applies; the caller deals with null first. Numbers go
// through SetupNumberFits because their limits can depend on the mode and resolution, while
// windows and borders have fixed limits.
std::string CheckValue(const SetupField& f, int index, const SetupJson& v, int appMode,
                       int resolution) {
    const std::string label = SetupFieldLabel(f, index);
    switch (f.kind) {
        case SetupKind::kNumber: {
            long value = 0;
            if (!WholeNumber(v, value)) {
                return label + " must be a whole number, got " + Quoted(v);
            }
            std::string allowed;
            if (!SetupNumberFits(f, value, appMode, resolution, allowed)) {
                return label + " is " + Quoted(v) + "; allowed " + allowed;
            }
            return "";
        }
        case SetupKind::kWindow:
            return CheckMembers(
                label, v,
                {{"width", 65535}, {"height", 65535}, {"hStart", 65535}, {"vStart", 65535}});
        case SetupKind::kBorder:
            // Width 0 is what the Colour page's "Open" box accepts for a border that is off.
            return CheckMembers(
                label, v,
                {{"enabled", 1}, {"red", 255}, {"green", 255}, {"blue", 255}, {"width", 10}});
    }
    return "";
}

}  // namespace

// Works in three stages: the two fields the other checks depend on, then every field entry by
// entry, then the completeness of each memory. The FindSetupField results are dereferenced without
// a test, so the names used here must stay in the field table.
std::string CheckSetupConfig(const SetupJson& config) {
    if (!config.is_object()) {
        return "the configuration must be a JSON object";
    }
    // The App. Mode decides which fields belong, so it is checked first.
    const SetupField& modeField = *FindSetupField("appMode");
    const SetupField& resolutionField = *FindSetupField("resolution");
    const SetupField& pipField = *FindSetupField("pipEnabled");
    for (const SetupField* f : {&modeField, &resolutionField}) {
        const SetupJson& v = SetupValue(config, *f, 0);
        if (v.is_null()) {
            return std::string(f->name) + " is missing";
        }
        // Neither value is established yet, so the check runs with a fixed mode 0 and resolution 6
        // instead of values from the configuration.
        if (std::string e = CheckValue(*f, 0, v, 0, 6); !e.empty()) {
            return e;
        }
    }
    // The loop above has shown both to be present whole numbers within range, which these
    // conversions rely on.
    const int appMode = config["appMode"].get<int>();
    const int resolution = config["resolution"].get<int>();
    int pip = 0;
    // A missing or non-integer value counts as off for now; the field gets its own check in the
    // loop below.
    if (const SetupJson& v = SetupValue(config, pipField, 0); v.is_number_integer()) {
        pip = v.get<int>();
    }
    for (const SetupField& f : SetupFields()) {
        auto found = config.find(f.name);
        // The length is checked before any entry is looked up. An absent or null array passes
        // here, and its entries are then treated as null one by one.
        if (f.entries > 0 && found != config.end() && !found->is_null()) {
            if (!found->is_array() || found->size() != static_cast<size_t>(f.entries)) {
                return std::string(f.name) + " must be a list of " + std::to_string(f.entries) +
                       " entries (null where none)";
            }
        }
        // A single value has `entries` 0, so the maximum gives it one pass with index 0.
        for (int i = 0; i < std::max(f.entries, 1); ++i) {
            const SetupJson& v = SetupValue(config, f, i);
            const bool applies = SetupFieldApplies(f, i, appMode, pip);
            const bool perMemory = f.kind == SetupKind::kWindow;
            if (v.is_null()) {
                // A missing window is not an error yet, because a file may hold only some of the
                // memories. The last loop decides whether the gaps are acceptable; any other
                // applicable field must be there.
                if (applies && !perMemory) {
                    return SetupFieldLabel(f, i) + " is missing: " + ModeText(appMode, pip) +
                           " needs it";
                }
                continue;
            }
            // A value that does not belong to the mode is refused rather than ignored; null in the
            // same place is fine.
            if (!applies) {
                return SetupFieldLabel(f, i) + " does not fit the file's App. Mode, " +
                       ModeText(appMode, pip);
            }
            if (std::string e = CheckValue(f, i, v, appMode, resolution); !e.empty()) {
                return e;
            }
        }
    }
    // A memory is restored as a whole: its windows all come from one reading.
    for (int memory = 0; memory < 4; ++memory) {
        int held = 0, missing = 0;
        std::string first;
        for (const char* name : {"unitArea", "inputWindow", "outputWindow"}) {
            const SetupField& f = *FindSetupField(name);
            for (int slot = 0; slot < 4; ++slot) {
                // Windows lie four to a memory: M2 slot 1 is 1 * 4 + 1, entry 5.
                const int i = memory * 4 + slot;
                if (!SetupFieldApplies(f, i, appMode, pip)) {
                    continue;
                }
                if (SetupValue(config, f, i).is_null()) {
                    ++missing;
                    // Only the first gap is kept, so the message names one window even when
                    // several are missing.
                    if (first.empty()) {
                        first = SetupFieldLabel(f, i);
                    }
                } else {
                    ++held;
                }
            }
        }
        // A memory with no windows passes as not saved, and one with all its windows passes as
        // complete. Only a mixture is refused: three held and one missing gives held 3, missing 1.
        if (held > 0 && missing > 0) {
            return first + " is missing: the file holds other windows of M" +
                   std::to_string(memory + 1) + ", and a memory is restored whole";
        }
    }
    return "";
}

// Builds the result in a local document and assigns it last, so a refusal leaves the caller's
// `document` unchanged. `warnings` is emptied at the start and may hold entries even when the
// result is false.
bool ParseSetupDocument(const std::string& text, SetupDocument& document,
                        std::vector<std::string>& warnings, std::string& error) {
    warnings.clear();
    if (text.size() > kSetupDocumentLimit) {
        error = "the document is larger than " + std::to_string(kSetupDocumentLimit) + " bytes";
        return false;
    }
    if (TooDeep(text)) {
        error = "not a setup file: nested deeper than a setup file is";
        return false;
    }
    // The last argument turns parser exceptions off; a syntax error comes back as a discarded
    // value, which must be tested before anything else is done with it.
    SetupJson j = SetupJson::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not a setup file: not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "not a setup file: not a JSON object";
        return false;
    }
    // A format that is not a string compares unequal and is refused the same way. This comes
    // before the version test, since a version number means something only within this format.
    if (!j.contains("format") || j["format"] != kSetupFormat) {
        error = "not a setup file: format is " +
                (j.contains("format") ? Quoted(j["format"]) : std::string("missing")) +
                ", this program reads \"" + kSetupFormat + "\"";
        return false;
    }
    if (!j.contains("version") || !j["version"].is_number_integer() ||
        j["version"].get<long>() < 1) {
        error = "version must be a whole number from 1, got " +
                (j.contains("version") ? Quoted(j["version"]) : std::string("none"));
        return false;
    }
    // Older versions from 1 up are accepted, while a newer one is refused before its fields are
    // looked at.
    if (j["version"].get<long>() > kSetupVersion) {
        error = "version " + std::to_string(j["version"].get<long>()) +
                " is newer than this program reads (" + std::to_string(kSetupVersion) +
                "): update the program";
        return false;
    }
    SetupDocument parsed;
    SetupJson config = SetupJson::object();
    for (auto& [key, value] : j.items()) {
        if (key == "format" || key == "version") {
            continue;
        }
        bool info = false;
        for (const char* name : kInfoKeys) info = info || key == name;
        if (info) {
            parsed.info[key] = value;
        } else if (FindSetupField(key)) {
            config[key] = value;
        } else {
            // An unknown field does not fail the parse: it never reaches `config`, so
            // CheckSetupConfig does not see it.
            warnings.push_back("unknown field \"" + key + "\" left out of the restore");
        }
    }
    if (std::string e = CheckSetupConfig(config); !e.empty()) {
        error = e;
        return false;
    }
    // The reduction to the mode comes after the check. Done earlier, it would silently drop values
    // that the check has to refuse.
    parsed.config = SetupConfigForMode(config);
    document = std::move(parsed);
    return true;
}

// The version written is the current one, whatever file the document came from. Info keys that are
// absent are skipped, so the text holds no empty placeholders for them.
std::string SetupDocumentText(const SetupDocument& document, bool oneLine) {
    SetupJson j = SetupJson::object();
    j["format"] = kSetupFormat;
    j["version"] = kSetupVersion;
    for (const char* key : kInfoKeys) {
        if (document.info.contains(key)) {
            j[key] = document.info[key];
        }
    }
    for (const auto& [key, value] : document.config.items()) j[key] = value;
    // ASCII only, so that the control port's printable-ASCII rule takes it as it is.
    if (oneLine) {
        return j.dump(-1, ' ', true);
    }
    // One field a line and one window or border a line: a file that diff(1) shows well.
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : j.items()) {
        // The separator goes before each field except the first, which avoids a trailing comma.
        // Dumping the key as JSON adds its quotes and escapes.
        text += (first ? "\n  " : ",\n  ") + SetupJson(key).dump() + ": ";
        first = false;
        if (!value.is_array()) {
            text += value.dump(-1, ' ', true);
            continue;
        }
        text += "[";
        for (size_t i = 0; i < value.size(); ++i) {
            text += (i ? ",\n    " : "\n    ") + value[i].dump(-1, ' ', true);
        }
        text += "\n  ]";
    }
    return text + "\n}\n";
}

// The result takes 20 characters and a terminator, which fits the buffer. The literal Z is right
// because gmtime_r gives UTC, not local time.
std::string SetupTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Reads the whole file while keeping to the size limit. `text` is cleared only once the file has
// been accepted, and after a read error it may hold part of the content.
bool ReadSetupFile(const std::string& path, std::string& text, std::string& error) {
    // O_NONBLOCK: a FIFO in place of the file must not hang the program.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Tests the open descriptor rather than the path, so the file examined is the one read even if
    // the path is changed meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        error = path + " is not a regular file";
        return false;
    }
    if (static_cast<size_t>(st.st_size) > kSetupDocumentLimit) {
        close(fd);
        error = path + " is larger than a setup file can be (" +
                std::to_string(kSetupDocumentLimit) + " bytes)";
        return false;
    }
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // The message is built before close, which could change errno.
            error = "cannot read " + path + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
        // The size seen by fstat is not enough: the file can grow during the read, and some
        // regular files, such as those in /proc, report size 0. Stopping here limits the excess to
        // one buffer.
        if (text.size() > kSetupDocumentLimit) {
            close(fd);
            error = path + " is larger than a setup file can be";
            return false;
        }
    }
    close(fd);
    return true;
}

// Writes a complete temporary file, then renames it over the target. The temporary lies in the
// target's directory because rename cannot cross file systems.
bool WriteSetupFile(const std::string& given, const std::string& text, std::string& error) {
    // A link stays a link: its target is replaced.
    std::string path = given;
    // With a null buffer realpath allocates the result, which is why it is freed here. It fails
    // for a file that does not exist yet, and the given path is then used as it is.
    if (char* target = realpath(given.c_str(), nullptr)) {
        path = target;
        std::free(target);
    }
    // Created as any new file is (the umask applies); a replaced one keeps its mode.
    struct stat old {};
    const bool existed = stat(path.c_str(), &old) == 0;
    // The process id separates programs and the counter separates saves within one, threads
    // included. O_EXCL makes a leftover file of the same name an error instead of overwriting it.
    static std::atomic<unsigned> serial{0};
    const std::string temporary =
        path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write beside " + path + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. A result
    // of 0 counts as failure, otherwise the loop could run forever.
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            close(fd);
            unlink(temporary.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (existed) {
        // The mask keeps the permission bits and drops the file type that st_mode also carries. It
        // happens before the rename, so the new file does not appear under its final name with the
        // default mode first.
        fchmod(fd, old.st_mode & 07777);
    }
    // The order matters: the data is flushed before the rename makes it the real file, so a crash
    // should not leave the name on unwritten content.
    if (fsync(fd) != 0 || close(fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
