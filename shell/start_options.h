#pragma once

#include <string>

#include "config_folder.h"

// What the command line of vuz460 asks for before the application object exists, so that
// --help and --version work without a display. Qt's own options are left to QApplication.
struct StartOptions {
    bool help = false;
    bool version = false;
    // The menu entry's start: the settings file lives in the configuration folder.
    bool configFolder = false;
    // Tile titles, the latched ring and disabled captions in colours that stand out more.
    bool highContrast = false;
    // No per-frame trace on standard output.
    bool quiet = false;
    // -platform NAME, when given.
    std::string platform;
    // Why the command line is refused (an unknown option); empty when it is not.
    std::string error;
};

extern const char* const kStartUsage;
// What follows a refused command line: the synopsis and where to read more.
extern const char* const kStartUsageLine;

StartOptions ParseStartOptions(int argc, const char* const* argv);

// True when the platform Qt would load needs a display server and none is named: Qt would
// abort with a page of text, where one line says what to do.
bool DisplayMissing(const StartOptions& options);

// Creates the configuration folder if it is missing (new folders private to the user) and makes
// it the current folder, where "./Rudoriza.ini" is then read and written. False with a message
// in `error` when that fails; the current folder is then unchanged.
bool EnterConfigFolder(std::string& error);
