#include "core/main_flow.h"

#include <string_view>

#include "config/fixed_text.h"
#include "config/game_paths.h"
#include "config/settings.h"
#include "config/start_up.h"
#include "core/after_game.h"
#include "core/launch_game.h"
#include "files/archive_check.h"
#include "files/probes.h"
#include "files/reconcile_stores.h"
#include "files/savegames_in_play.h"
#include "files/shell_command.h"
#include "machine/machine.h"
#include "screens/collection_pickers.h"
#include "screens/gamedat_picker.h"
#include "screens/movie_offer.h"
#include "screens/multiplayer_setup.h"
#include "screens/side_screen.h"
#include "screens/version_screen.h"
#include "ui/menu_screen.h"

namespace {

// The number value of a collection text, kept in one byte; a text that is not a number gives 0.
uint8_t CollectionNumber(std::string_view text) {
  if (text.empty()) return 0;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return static_cast<uint8_t>(value % 256);
}

// {gameDrive}:{multiCollectionDir}\coll{multiCollection}: the number as written, so 07 names coll07.
LongText FixedCollectionDir() {
  LongText dir = GamePath(LaunchSettings.multiCollectionDir, "coll");
  dir.Append(LaunchSettings.multiCollection.View());
  return dir;
}

// The map collection and the multiplayer setup. True when the launch follows, false when the flow
// goes back to the side screen.
bool RunMultiplayerLevel() {
  // "back" on the setup gives the collection picker the default it had when this level began.
  LaunchSettings.savedMultiDefault = LaunchSettings.defaultMultiCollection;
  for (;;) {
    // The user picks the maps, or the INI fixes them. A "back" that reaches a fixed collection (from
    // the setup) passes on to the side screen, as does "back" on the picker.
    if (LaunchSettings.autouseMultiCollection == 0) PickMultiCollection();
    if (LaunchSettings.backRequested == 1) {
      LaunchSettings.backRequested = 0;
      LaunchSettings.lastKey = 0;
      LaunchSettings.gameType.Clear();
      return false;
    }
    if (LaunchSettings.autouseMultiCollection != 0) PutFixedMapCollectionInPlace();

    MultiplayerSetup();
    if (LaunchSettings.backRequested == 0) {
      // The multiplayer game's own savegames, lent only now that no back can follow.
      const Text<80>* store = MultiplayerSavegameDir();
      if (LaunchSettings.separateSavegames == On && store != nullptr) LendSavegames(*store);
      return true;
    }
    // Back from the setup: the maps leave the version directory again, and backRequested stays set
    // so that a fixed collection leads on to the side screen; the picker clears it on entry.
    LaunchSettings.defaultMultiCollection = LaunchSettings.savedMultiDefault;
    RemoveMultiplayerMaps();
  }
}

// From the side screen on. True when the launch follows, false when "back" on the side screen leads
// to the game-data picker, with backRequested still 1, so that it returns at once and the flow goes
// on to the version screen.
bool RunSideLevel() {
  for (;;) {
    SelectSide();
    if (LaunchSettings.backRequested == 1) {
      LaunchSettings.lastKey = 0;  // the side screen keeps the letter it finds; this one was its back
      LaunchSettings.autouseGameDat = LaunchSettings.savedGameDat;
      return false;
    }
    if (LaunchSettings.gameType == "COV") {
      PickSingleCollection();
      if (LaunchSettings.backRequested == 1) {
        ReturnLentSavegames();  // covert's savegames, lent by the side screen
        LaunchSettings.backRequested = 0;
        LaunchSettings.gameType.Clear();
        continue;
      }
    }
    if (!(LaunchSettings.gameType == "MUL")) return true;
    if (RunMultiplayerLevel()) return true;
  }
}

// The version screen, the movie offer, the game-data picker and the side screen, until the launch is
// due. Every "back" re-enters an earlier screen with the choices it saved restored, and each screen
// decides anew whether it needs to be shown.
void RunScreenLevels() {
  for (;;) {
    ChooseVersion();
    OfferMovies();
    if (LaunchSettings.backRequested == 1) {
      LaunchSettings.backRequested = 0;
      LaunchSettings.version = LaunchSettings.startVersion;
      continue;
    }
    LaunchSettings.savedGameDat = LaunchSettings.autouseGameDat;
    for (;;) {
      PickGameDat();
      if (LaunchSettings.backRequested == 1) break;
      if (RunSideLevel()) return;
    }
    LaunchSettings.backRequested = 0;
    LaunchSettings.version = LaunchSettings.startVersion;
  }
}

}  // namespace

void PutFixedMapCollectionInPlace() {
  LaunchSettings.multiCollectionNumber = CollectionNumber(LaunchSettings.multiCollection.View());
  if (LaunchSettings.multiCollectionNumber == 0) return;  // the normal maps: nothing to copy
  if (LaunchSettings.compressMultiMaps == Off) {
    ShowStatus("copying multiplayer maps...");
    CopyFiles(FixedCollectionDir().View(), GameDirectory(VersionDir()).View());
  } else {
    ShowStatus("unpacking multiplayer maps...");
    LongText archive = FixedCollectionDir();
    archive.Append("\\hhmaps");
    UnzipArchive(archive.View(), GameDirectory(VersionDir()).View());
    archive.Append(".zip");
    if (FileExists(archive.View()) && !MembersAllLooseIn(archive.View(), GamePath(VersionDir(), "").View()))
      ReportKeptArchive(archive.View());
  }
}

void RemoveMultiplayerMaps() {
  LongText hardDiskMaps = GamePath(LaunchSettings.harddiskDir, "scm*.*");
  LongText cdromMaps = GamePath(LaunchSettings.cdromDir, "scm*.*");
  if (LaunchSettings.version == HardDisk && FileExists(hardDiskMaps.View())) {
    ShowStatus("deleting multiplayer maps...");
    DeleteFiles(hardDiskMaps.View());
  } else if (FileExists(cdromMaps.View())) {
    ShowStatus("deleting multiplayer maps...");
    DeleteFiles(cdromMaps.View());
  }
}

bool IpxDriverPresent() {
  machine::Registers r;
  r.ax = 0x7A00;
  machine::MultiplexInterrupt(r);
  return (r.ax & 0xFF) == 0xFF;
}

void MainFlow() {
  if (machine::ParamCount() >= 1) {
    std::string_view mode = machine::ParamStr(1);
    if (mode == "printbar" || mode == "fix") RestoreAfterGame();
  }
  StartUp();
  ReconcileStores();
  LaunchSettings.ipxPresent = IpxDriverPresent() ? 1 : 0;
  RunScreenLevels();
  LaunchGame();
}
