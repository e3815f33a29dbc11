#include "start_options.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

const char* const kStartUsage =
    "usage: vuz460 [--config-folder] [--high-contrast] [Qt options]\n"
    "\n"
    "The desktop control program for the VUZ460 LED video processor. It reads and writes its\n"
    "settings in Rudoriza.ini in the current folder and prints the serial trace on standard\n"
    "output.\n"
    "\n"
    "  --config-folder  keep Rudoriza.ini in $XDG_CONFIG_HOME/vuz460 (by default\n"
    "                   ~/.config/vuz460), created if missing; the menu entry starts it so\n"
    "  --high-contrast  tile titles, the latched ring and disabled captions in colours\n"
    "                   that stand out more\n"
    "  --help           this text\n"
    "  --version        the version of vuz460\n";

StartOptions ParseStartOptions(int argc, const char* const* argv) {
    StartOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h") {
            options.help = true;
        } else if (word == "--version") {
            options.version = true;
        } else if (word == "--config-folder") {
            options.configFolder = true;
        } else if (word == "--high-contrast") {
            options.highContrast = true;
        }
    }
    return options;
}

namespace {

bool Absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// Empty when there is no absolute home folder.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); Absolute(home)) {
        return home;
    }
    const passwd* user = getpwuid(getuid());
    return user != nullptr && Absolute(user->pw_dir) ? user->pw_dir : "";
}

// mkdir -p, each new folder with mode 0700.
bool MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

}  // namespace

std::string ConfigFolder() {
    if (const char* configHome = std::getenv("XDG_CONFIG_HOME"); Absolute(configHome)) {
        return std::string(configHome) + "/vuz460";
    }
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/.config/vuz460";
}

bool EnterConfigFolder(std::string& error) {
    const std::string folder = ConfigFolder();
    if (folder.empty()) {
        error = "no home folder for the configuration folder";
        return false;
    }
    if (!MakeFolders(folder) || chdir(folder.c_str()) != 0) {
        error = "cannot use " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
