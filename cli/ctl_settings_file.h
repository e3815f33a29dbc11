#pragma once

#include <string>

// Which settings file the tool reads, so that it finds the one the program uses: the one
// --config names, else ./Rudoriza.ini as the program started from a terminal keeps it, else
// the one the menu entry keeps in the configuration folder.
struct CtlSettingsFile {
    std::string path;      // "" when there is none
    std::string searched;  // the places looked at, for messages: "./Rudoriza.ini or /h/.config/..."
};

// False with a message when `configOption` names a file that cannot be read.
bool FindCtlSettingsFile(const std::string& configOption, CtlSettingsFile& file,
                         std::string& error);
