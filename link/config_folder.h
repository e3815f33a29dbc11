#pragma once

#include <string>

// $XDG_CONFIG_HOME/vuz460, or ~/.config/vuz460 when XDG_CONFIG_HOME is unset, empty or not an
// absolute path (the freedesktop rule for configuration folders); empty without a home folder.
// The menu entry keeps Rudoriza.ini there, and vuz460ctl looks there after the current folder.
std::string ConfigFolder();
