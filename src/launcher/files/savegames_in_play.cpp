#include "files/savegames_in_play.h"

#include <string_view>

#include "config/config_line.h"
#include "config/error_screen.h"
#include "config/fixed_text.h"
#include "config/game_paths.h"
#include "config/settings.h"
#include "config/start_up.h"
#include "files/archive_check.h"
#include "files/io_check.h"
#include "files/probes.h"
#include "files/shell_command.h"
#include "machine/machine.h"
#include "ui/menu_screen.h"

namespace {

const Text<80>* SideOf(std::string_view code) {
  if (code == "gdi") return &LaunchSettings.gdiDir;
  if (code == "nod") return &LaunchSettings.nodDir;
  if (code == "cov" || code == "unt") return &LaunchSettings.covDir;
  if (code == "mul") return MultiplayerSavegameDir();
  return nullptr;
}

bool SavegamesIn(const Text<80>& directory) { return FileExists(GamePath(directory, "savegame.*").View()); }

void ReturnFrom(const Text<80>& versionDir) {
  machine::SearchRecord record;
  LongText markers = GamePath(versionDir, "inplay.*");
  if (machine::FindFirst(markers.CStr(), 39, record) != 0) return;
  LongText marker = GamePath(versionDir, record.name);
  LongText code = LowerCase(std::string_view(record.name).substr(7));
  const Text<80>* side = SideOf(code.View());
  if (side) {
    LongText parked = GamePath(*side, "zantolix.tmp");
    LongText packed = GamePath(*side, "savegame.zip");
    LongText pattern = GamePath(versionDir, "savegame.*");
    ForEachListedFile(pattern.View(), [&](std::string_view name) {
      LongText file = GamePath(versionDir, name);
      bool stored = (FileExists(parked.View()) && ArchiveHoldsFile(parked.View(), name, file.View())) ||
                    (FileExists(packed.View()) && ArchiveHoldsFile(packed.View(), name, file.View()));
      if (stored) DeleteFiles(file.View());
      else if (!FileExists(GamePath(*side, name).View())) MoveFiles(file.View(), GameDirectory(*side).View());
      return FileExists(file.View());
    });
  }
  if (!SavegamesIn(versionDir)) machine::DeleteFile(marker.CStr());
}

// The loose savegames of a store into the version directory: all at once, or, beside an archive
// kept as the store, one by one, so that the archive never goes along.
void MoveLooseSavegames(const Text<80>& store) {
  LongText pattern = GamePath(store, "savegame.*");
  if (!FileExists(pattern.View())) return;
  LongText versionDir = GameDirectory(VersionDir());
  if (!FileExists(GamePath(store, "savegame.zip").View())) {
    MoveFiles(pattern.View(), versionDir.View());
    return;
  }
  ForEachListedFile(pattern.View(), [&](std::string_view name) {
    LongText file = GamePath(store, name);
    if (name != "savegame.zip") MoveFiles(file.View(), versionDir.View());
    return FileExists(file.View());
  });
}

}  // namespace

void LendSavegames(const Text<80>& store) {
  MarkSavegamesInPlay();
  LongText archive = GamePath(store, "savegame.zip");
  if (FileExists(archive.View())) {
    ShowStatus("moving/unpacking savegames...");
    LongText versionDir = GamePath(VersionDir(), "");
    UnzipArchive(archive.View(), versionDir.View());
    // Parked only when every member came out whole: the after-game run replaces a parked archive by
    // what is in play. Otherwise it stays the store as it is, and the player is told.
    if (MembersAllLooseIn(archive.View(), versionDir.View())) {
      RenameFiles(archive.View(), "zantolix.tmp");
      // Not parked (a zantolix.tmp that start-up could not merge is in the way): the after-game run
      // would take the archive for the new one. The copies unpacked stay marked, for the next start
      // to drop.
      if (FileExists(archive.View())) ReportError(kSavegamesNotLentError, GameDirectory(store).View());
    } else {
      ReportKeptArchive(archive.View());
    }
  } else {
    ShowStatus("moving savegames...");
  }
  MoveLooseSavegames(store);
}

void ReturnLentSavegames() {
  machine::SearchRecord record;
  LongText markers = GamePath(VersionDir(), "inplay.*");
  if (machine::FindFirst(markers.CStr(), 39, record) != 0) return;
  const Text<80>* side = SideOf(LowerCase(std::string_view(record.name).substr(7)).View());
  ReturnFrom(VersionDir());
  if (side == nullptr) return;
  LongText parked = GamePath(*side, "zantolix.tmp");
  if (FileExists(parked.View()) && !FileExists(GamePath(*side, "savegame.zip").View()))
    RenameFiles(parked.View(), "savegame.zip");
  // A savegame that could not go back (a move or delete that failed) must not be taken for one of the
  // next choice's: the run ends here, the marker and the savegames stay, and the next start returns them.
  if (SavegamesIn(VersionDir())) ReportError(kSavegamesNotReturnedError, UpperCase(GameDirectory(*side).View()).View());
}

void MarkSavegamesInPlay() {
  LongText name("inplay.");
  name.Append(LowerCase(LaunchSettings.gameType.View()).View());
  LongText marker = GamePath(VersionDir(), name.View());
  uint16_t handle = 0;
  IoCheck(machine::CreateFile(marker.CStr(), 2, handle));
  IoCheck(machine::CloseFile(handle));
}

void ReturnUnplayedSavegames() {
  if (FileExists("hhcrash.hhx")) return;  // a game ran: the repair deals with its savegames
  ReturnFrom(LaunchSettings.cdromDir);
  if (LaunchSettings.noHarddiskVersion == 0 && LaunchSettings.harddiskDir.View() != LaunchSettings.cdromDir.View())
    ReturnFrom(LaunchSettings.harddiskDir);
}

void ClearSavegamesInPlay() {
  if (SavegamesIn(VersionDir())) return;
  machine::SearchRecord record;
  LongText markers = GamePath(VersionDir(), "inplay.*");
  if (machine::FindFirst(markers.CStr(), 39, record) != 0) return;
  machine::DeleteFile(GamePath(VersionDir(), record.name).CStr());
}
