#pragma once

#include <string>

// What the command line of vuz460 asks for before the application object exists, so that
// --help and --version work without a display. Qt's own options are left to QApplication.
struct StartOptions {
    bool help = false;
    bool version = false;
    // The menu entry's start: the settings file lives in the configuration folder.
    bool configFolder = false;
    // Tile titles, the latched ring and disabled captions in colours that stand out more.
    bool highContrast = false;
};

extern const char* const kStartUsage;

StartOptions ParseStartOptions(int argc, const char* const* argv);

// $XDG_CONFIG_HOME/vuz460, or ~/.config/vuz460 when XDG_CONFIG_HOME is unset, empty or not an
// absolute path (the freedesktop rule for configuration folders); empty without a home folder.
std::string ConfigFolder();

// Creates the configuration folder if it is missing (new folders private to the user) and makes
// it the current folder, where "./Rudoriza.ini" is then read and written. False with a message
// in `error` when that fails; the current folder is then unchanged.
bool EnterConfigFolder(std::string& error);
