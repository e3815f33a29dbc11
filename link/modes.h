#pragma once

// App. Mode and resolution rules by name, for the pages, the tool and the simulator. An App.
// Mode is the index 0..5 of `appMode` (App. Mode n on screen is index n - 1).

constexpr int kSwitcherMode = 0;    // "App.M1(Switcher)"
constexpr int kFourImageMode = 4;   // "App.M5(4 Images)"
constexpr int kThreeImageMode = 5;  // "App.M6(3 Images)"

// App. Mode index 0: the switcher, with main picture and picture-in-picture.
bool IsSwitcherMode(int appMode);
// App. Mode indexes 1..3: one picture spread over 2, 3 or 4 outputs.
bool IsMosaicMode(int appMode);
// App. Mode indexes 4 and 5: 4 or 3 images, each in a window of its own.
bool IsMultiImageMode(int appMode);
// Images of a multi-image mode: 4 or 3; 0 in any other mode.
int ImageCount(int appMode);
// Outputs a mosaic spreads over: 2, 3 or 4; 0 in any other mode.
int MosaicOutputCount(int appMode);
// Whether the three wipe effects may be chosen at output resolution `resolution`: not at
// 2560x816, 2880x800, 3072x720, 3600x600 and 1600x1344 (codes 7, 8, 9, 10, 12).
bool WipesAvailable(int resolution);
// Whether output 4 may be set to a fixed 1280x720: not in the modes that use all four outputs
// ("App.M4(4 Mosaic)", "App.M5(4 Images)").
bool Out4FixedAllowed(int appMode);
