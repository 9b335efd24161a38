// What `hostdos setup` finds in a game folder: the directories that ZANTOLIX.INI names, as DOS paths
// below the drive that holds the game folder ("\HH\HHCD"), and the stores already in it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace setup {

struct SideStore {
  std::string dir;      // "\HH\SIDES\GDI"; empty when not found
  std::string mixName;  // base name of its general.mix store ("GENERAL")
  bool zipped = false;  // the general.mix store is a ZIP archive
  bool savegamesZipped = false;
};

struct GameFolder {
  std::string cdromDir, harddiskDir;  // version directories (they hold H&H.EXE)
  std::string mixFilesDir;            // the one with the subdirectory AUD1
  SideStore gdi, nod, cov;
  std::string singleCollectionDir, multiCollectionDir;   // directories holding COLL1, COLL2, ...
  std::vector<int> singleCollections, multiCollections;  // the numbers of those COLLn
  bool singleZipped = false, multiZipped = false;        // a collection holds a ZIP archive
  std::string gameDatDir;                                // holds GAME1.DAT ... or GAME1.ZIP ...
  std::vector<int> gameDats;                             // the numbers found
  bool gameDatsZipped = false;
};

// Looks through `folder` (four levels deep) for the game's directories; `dosPath` is the folder's own
// DOS path below its drive ("\HH"). Names that are not 8.3 names are invisible to DOS and skipped.
GameFolder ScanGameFolder(const std::filesystem::path& folder, const std::string& dosPath);

// The number N (1..99) of an upper-case name "PREFIXN" (`extension` empty) or "PREFIXN.EXT", or 0.
int NumberAfter(const std::string& name, const std::string& prefix, const std::string& extension);

}  // namespace setup
