/*
 * Turns the command line into a StartOptions, tells whether a needed display server is lacking,
 * and moves the process into its configuration folder. ParseStartOptions prints nothing: a bad
 * word comes back in the error field for main to report. Qt's options are only checked by name,
 * and argv stays as it was for the application object. EnterConfigFolder changes the current
 * folder, so it must run before relative paths meant for that folder are opened.
 */
#include "start_options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

const char* const kStartUsage =
    "usage: vuz460 [--config-folder] [--quiet] [--high-contrast] [Qt options]\n"
    "\n"
    "The desktop control program for the VUZ460 LED video processor. It reads and writes its\n"
    "settings in Rudoriza.ini in the current folder and prints the serial trace on standard\n"
    "output.\n"
    "\n"
    "  --config-folder  keep Rudoriza.ini in $XDG_CONFIG_HOME/vuz460 (by default\n"
    "                   ~/.config/vuz460), created if missing; the menu entry starts it so\n"
    "  --quiet          no trace of the frames on standard output (the menu entry starts it\n"
    "                   so, which keeps the trace out of the session's journal)\n"
    "  --high-contrast  tile titles, the latched ring and disabled captions in colours\n"
    "                   that stand out more\n"
    "  --help           this text\n"
    "  --version        the version of vuz460\n"
    "Qt's own options (-platform NAME, -style NAME, -reverse, ...) go to Qt.\n";

const char* const kStartUsageLine =
    "usage: vuz460 [--config-folder] [--quiet] [Qt options] (vuz460 --help says more)\n";

namespace {

// The options QApplication and its platform plugins take, with "-" or "--" in front; the
// first group takes a value, either as the next word or after "=".
const char* const kQtValueOptions[] = {"platform",
                                       "platformpluginpath",
                                       "platformtheme",
                                       "plugin",
                                       "qwindowgeometry",
                                       "qwindowicon",
                                       "qwindowtitle",
                                       "session",
                                       "display",
                                       "name",
                                       "title",
                                       "geometry",
                                       "style",
                                       "stylesheet",
                                       "visual",
                                       "ncols",
                                       "fn",
                                       "font",
                                       "bg",
                                       "background",
                                       "fg",
                                       "foreground",
                                       "btn",
                                       "button",
                                       "im",
                                       "inputstyle",
                                       "qmljsdebugger"};
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "cmap"};

// Exact, case-sensitive match; the array is taken by reference and keeps its length, so both
// tables can be passed.
bool OneOf(const std::string& name, const auto& names) {
    for (const char* known : names) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Stops at the first bad word but reads on after --help or --version, so a later mistake still
// fills error, which main tests before either flag.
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
        } else if (word == "--quiet") {
            options.quiet = true;
        } else if (word.size() > 1 && word[0] == '-') {
            // Strips one or two dashes, then splits at the first equals sign: --platform=xcb gives
            // the name platform and the value xcb. Without a sign eq is npos, and substr(0, npos)
            // keeps the whole name.
            std::string name = word.substr(word.rfind("--", 0) == 0 ? 2 : 1);
            const size_t eq = name.find('=');
            const bool valueAttached = eq != std::string::npos;
            std::string value = valueAttached ? name.substr(eq + 1) : "";
            name = name.substr(0, eq);
            if (OneOf(name, kQtValueOptions)) {
                if (!valueAttached) {
                    if (i + 1 >= argc) {
                        options.error = word + " needs a value";
                        return options;
                    }
                    // Steps over the value, so the loop does not judge it as an option of its own;
                    // it is taken even when it begins with a dash.
                    value = argv[++i];
                }
                if (name == "platform") {
                    options.platform = value;
                }
            } else if (valueAttached || !OneOf(name, kQtFlagOptions)) {
                // A flag option with a value attached, such as -sync=1, ends up here too.
                options.error = "unknown option " + word;
                return options;
            }
        } else {
            options.error = "unexpected argument " + word;
            return options;
        }
    }
    return options;
}

bool DisplayMissing(const StartOptions& options) {
    std::string platform = options.platform;
    // The command line goes before the environment; if both are empty, a desktop platform is
    // assumed below.
    if (platform.empty()) {
        const char* chosen = std::getenv("QT_QPA_PLATFORM");
        platform = chosen ? chosen : "";
    }
    // Only the desktop platforms need a display server; offscreen, vnc and the rest do not.
    const bool desktop =
        platform.empty() || platform.rfind("xcb", 0) == 0 || platform.rfind("wayland", 0) == 0;
    // A variable set to an empty string counts as unset.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return desktop && !set("DISPLAY") && !set("WAYLAND_DISPLAY");
}

namespace {

// mkdir -p, each new folder with mode 0700.
bool MakeFolders(const std::string& path) {
    // For /home/u/.config the prefixes are /home, /home/u and the whole path. The search starts at
    // 1 so that a leading slash gives no empty prefix; in the last round slash is npos and substr
    // returns the full path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        // EEXIST also comes back for a plain file of that name; the next mkdir, or the chdir in
        // EnterConfigFolder, then fails instead.
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

}  // namespace

bool EnterConfigFolder(std::string& error) {
    const std::string folder = ConfigFolder();
    if (folder.empty()) {
        error = "no home folder for the configuration folder";
        return false;
    }
    // On failure the current folder is unchanged, though some of the parent folders may already
    // have been made.
    if (!MakeFolders(folder) || chdir(folder.c_str()) != 0) {
        error = "cannot use " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
