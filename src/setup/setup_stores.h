// The store directories that ZANTOLIX.INI names: read from its text, made where they are missing and
// given what the launcher's start-up checks ask of them, and what they hold for the description files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "setup/setup_files.h"

namespace setup {

struct IniStores {
  char drive = 0;  // lower case
  std::string cdromDir, harddiskDir, mixFilesDir;
  std::string sideDirs[3], sideMixNames[3];  // gdi, nod, cov
  std::string singleCollectionDir, multiCollectionDir, gameDatDir;
};

// Gives every store that the scan did not find the place the user guide shows: SIDES\GDI, SIDES\NOD,
// SIDES\COV, SPCOLL, MPCOLL and GAMEDATS in the game folder `gameDir`.
void PlanMissingStores(GameFolder& game, const std::string& gameDir);

// The settings lines of an INI text ("#key=value"); a setting left out stays empty.
IniStores ReadIniStores(const std::string& iniText);

// The host path of a DOS directory below the drive's folder, its names looked up as DOS does; empty
// when a part of it is missing or is no DOS name.
std::filesystem::path HostDirOf(const std::filesystem::path& driveFolder, const std::string& dosDir);

struct StoreReport {
  std::vector<std::string> made;   // host paths, folders ending in '/'
  std::vector<std::string> notes;  // what could not be made, and why
};

// Makes every store that `ini` names inside the game folder `gameDir` ("\HH") on the drive whose host
// folder is `driveFolder`: the folders, an empty COLL1 in a collection directory without collections,
// the game's own GAME.DAT copied into a game-data directory without game-data files, and where a
// hard-disk version is configured (the launcher then checks the sides' stores) the game's general.mix
// copied into a side directory without one. Nothing is moved or replaced. False on a write error.
bool MakeMissingStores(const IniStores& ini, const std::filesystem::path& driveFolder, const std::string& gameDir,
                       StoreReport& report, std::string& error);

// The numbers of the targets there are for a description file in the store directory `dir`: game-data
// files GAMEn.DAT or GAMEn.ZIP, or collection directories COLLn (only those that hold something when
// `filledOnly`: an empty one is not worth an entry).
std::vector<int> TargetsIn(const std::filesystem::path& dir, DescriptionKind kind, bool filledOnly);

}  // namespace setup
