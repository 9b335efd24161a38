// What `hostdos setup` finds in a game folder: the directories by their contents, DOS names only, and
// whether each store is kept zipped.
#include <gtest/gtest.h>

#include "setup/game_folder.h"
#include "support/session_fixture.h"

using namespace test_support;
using setup::GameFolder;
using setup::ScanGameFolder;

// The files are empty, so the directories are recognised by file names alone. Lower-case host
// names come back as upper-case DOS paths below the prefix given to ScanGameFolder.
TEST(GameFolder, FindsTheDirectoriesByWhatTheyHoldAndSeesOnlyDosNames) {
  TempDir temp;
  const fs::path hh = temp / "hh";
  WriteFile(hh / "game" / "h&h.exe", "");
  WriteFile(hh / "Long Name Dir" / "H&H.EXE", "");  // not an 8.3 name: DOS cannot see it
  WriteFile(hh / "sides" / "gdi" / "gdimix.mix", "");
  WriteFile(hh / "sides" / "nod" / "general.mix", "");
  // The third letter decides: scm files mark the multiplayer collections, scg files the
  // single-player ones. The directory names play no part.
  WriteFile(hh / "maps" / "coll1" / "scm01ea.ini", "");
  WriteFile(hh / "maps" / "coll2" / "scm02ea.ini", "");
  WriteFile(hh / "missions" / "coll1" / "scg01ea.ini", "");
  // Written in descending order, while the result is expected as 1, 2.
  WriteFile(hh / "data" / "game2.dat", "");
  WriteFile(hh / "data" / "game1.dat", "");
  GameFolder game = ScanGameFolder(hh, "\\HH");
  EXPECT_EQ(game.cdromDir, "\\HH\\GAME");
  EXPECT_EQ(game.harddiskDir, "") << "one installation is the CD-ROM version";
  EXPECT_EQ(game.gdi.dir, "\\HH\\SIDES\\GDI");
  EXPECT_EQ(game.gdi.mixName, "GDIMIX");
  EXPECT_EQ(game.nod.mixName, "GENERAL");
  // A side that is not found leaves its dir empty.
  EXPECT_EQ(game.cov.dir, "");
  EXPECT_EQ(game.multiCollectionDir, "\\HH\\MAPS") << "told apart by their scenario files";
  EXPECT_EQ(game.multiCollections, (std::vector<int>{1, 2}));
  EXPECT_EQ(game.singleCollectionDir, "\\HH\\MISSIONS");
  EXPECT_EQ(game.gameDatDir, "\\HH\\DATA");
  EXPECT_EQ(game.gameDats, (std::vector<int>{1, 2}));
  EXPECT_FALSE(game.gameDatsZipped || game.multiZipped || game.singleZipped || game.gdi.zipped);
}

TEST(GameFolder, StoresKeptAsArchivesAreSeenZipped) {
  TempDir temp;
  const fs::path hh = temp / "HH";
  WriteFile(hh / "HD" / "H&H.EXE", "");
  WriteFile(hh / "CD" / "H&H.EXE", "");
  // The only difference between the two installations: the one that also has SC-01.MIX is expected
  // as the CD-ROM version, the other as the hard disk version.
  WriteFile(hh / "CD" / "SC-01.MIX", "");
  for (const char* side : {"GDI", "NOD", "COV"}) {
    // The side's mix archive and its savegame archive are reported in separate flags, zipped and
    // savegamesZipped.
    WriteFile(hh / side / "GENERAL.ZIP", "");
    WriteFile(hh / side / "SAVEGAME.ZIP", "");
  }
  // An archive named MISSIONS.ZIP shows no scenario names, so the scan cannot tell the kind of
  // collection by scm or scg here.
  WriteFile(hh / "SPCOLL" / "COLL1" / "MISSIONS.ZIP", "");
  WriteFile(hh / "GAMEDATS" / "GAME1.ZIP", "");
  // A GAME.DAT without a number adds no entry to gameDats and does not stop the store from
  // counting as zipped.
  WriteFile(hh / "GAMEDATS" / "GAME.DAT", "");
  GameFolder game = ScanGameFolder(hh, "\\HH");
  EXPECT_EQ(game.cdromDir, "\\HH\\CD");
  EXPECT_EQ(game.harddiskDir, "\\HH\\HD");
  EXPECT_TRUE(game.gdi.zipped && game.nod.zipped && game.cov.zipped);
  EXPECT_TRUE(game.gdi.savegamesZipped);
  EXPECT_TRUE(game.singleZipped);
  EXPECT_EQ(game.singleCollectionDir, "\\HH\\SPCOLL");
  EXPECT_EQ(game.multiCollectionDir, "") << "a lone single-player store is not taken for the maps";
  EXPECT_TRUE(game.gameDatsZipped);
  EXPECT_EQ(game.gameDats, (std::vector<int>{1}));
}
