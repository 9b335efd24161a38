// Paths of the game's files: {gameDrive}:{directory}\name, the directory as stored in the settings.
#pragma once

#include <string_view>

#include "config/fixed_text.h"
#include "config/settings.h"

// The game's working directory: cdromDir for the CD-ROM version, harddiskDir otherwise.
const Text<80>& VersionDir();

// {gameDrive}:{directory}\name; an empty name leaves the trailing backslash.
LongText GamePath(const Text<80>& directory, std::string_view name);

// {gameDrive}:{directory}, without a trailing backslash.
LongText GameDirectory(const Text<80>& directory);

// Where the multiplayer game's savegames are kept while they are not in play, apart from the sides'
// as these are: the directory of its map collections. nullptr when that directory is also a version's
// or a side's directory, which keep savegames of their own.
const Text<80>* MultiplayerSavegameDir();
