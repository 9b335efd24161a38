// The game-data picker: which game.dat the game runs with.
#pragma once

#include <string_view>

// Entered with backRequested set, returns at once and leaves it set. Otherwise installs the game data
// that the INI fixes, or lets the user pick one from GAMEDATS.DES and installs it; may return with
// backRequested set.
void PickGameDat();

// Installs game data `number` (the INI's text as written, "0" for the game's own) into the version
// directory unless its marker says it is there; a missing file in the INI's form is error 17.
void InstallFixedGameDat();
// Installs entry `entry` of the list (0: the game's own game.dat) into the version directory.
void InstallChosenGameDat(uint8_t entry);
