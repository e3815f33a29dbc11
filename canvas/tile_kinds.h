#pragma once

#include <cstdint>

// What a window tile stands for (CDiagramEntity::role): the word its first label starts with.
enum TileRole : std::uint8_t {
    kTileRoleNone = 0,    // no word, no channel line
    kTileRoleOutput = 1,  // "Out:[n]"
    kTileRoleImage = 2,   // "IMG:[n]"
};

// How a tile lays out its labels (CDiagramEntity::labelStyle).
enum TileLabelStyle : std::uint8_t {
    kLabelsNone = 0,
    // Switcher: indented lines; the channel line numbers the two layers 1 and 2 by channel.
    kLabelsLayer = 2,
    // A processing board's channel, with its input name.
    kLabelsBoard = 3,
    // Mosaic and multi-image: flush lines, the channel line gives the channel itself.
    kLabelsWindow = 4,
    kLabelsWindowAlike = 5,  // drawn as kLabelsWindow
};
