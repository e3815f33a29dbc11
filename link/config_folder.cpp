/*
 * Builds the path of the per-user settings folder from the environment, with the password database
 * as fallback; it neither creates the folder nor checks that it exists.
 */
#include "config_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool Absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// Empty when there is no absolute home folder.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); Absolute(home)) {
        return home;
    }
    // Also reached when HOME is set but relative, which would otherwise depend on the current
    // folder.
    const passwd* user = getpwuid(getuid());
    return user != nullptr && Absolute(user->pw_dir) ? user->pw_dir : "";
}

}  // namespace

std::string ConfigFolder() {
    if (const char* configHome = std::getenv("XDG_CONFIG_HOME"); Absolute(configHome)) {
        return std::string(configHome) + "/vuz460";
    }
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/.config/vuz460";
}
