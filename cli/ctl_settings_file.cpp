/*
 * Takes the first settings file that applies: a named one must be a readable regular file, while
 * finding neither default one still counts as success.
 */
#include "ctl_settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "config_folder.h"

namespace {

const char* const kLocalSettings = "./Rudoriza.ini";

// Asks only whether the file is there, not whether it can be read.
bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

}  // namespace

bool FindCtlSettingsFile(const std::string& configOption, CtlSettingsFile& file,
                         std::string& error) {
    if (!configOption.empty()) {
        // Named on purpose: a file that is not there is a mistake, not an empty configuration.
        struct stat info {};
        // The second call runs only if the first succeeded, so errno belongs to the one that
        // failed.
        if (stat(configOption.c_str(), &info) != 0 || access(configOption.c_str(), R_OK) != 0) {
            error = "--config: cannot read " + configOption + ": " + std::strerror(errno);
            return false;
        }
        // A directory passes both calls above.
        if (!S_ISREG(info.st_mode)) {
            error = "--config: " + configOption + " is not a regular file";
            return false;
        }
        file = {configOption, configOption};
        return true;
    }
    // path is not touched when neither place has a file, so the caller should pass a fresh struct.
    file.searched = kLocalSettings;
    if (Exists(kLocalSettings)) {
        file.path = kLocalSettings;
        return true;
    }
    if (const std::string folder = ConfigFolder(); !folder.empty()) {
        const std::string menuSettings = folder + "/Rudoriza.ini";
        file.searched += " or " + menuSettings;
        if (Exists(menuSettings)) {
            file.path = menuSettings;
        }
    }
    return true;
}
