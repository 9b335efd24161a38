#include "files/savegames_in_play.h"

#include <string_view>

#include "config/config_line.h"
#include "config/fixed_text.h"
#include "config/game_paths.h"
#include "config/settings.h"
#include "files/archive_check.h"
#include "files/io_check.h"
#include "files/probes.h"
#include "files/shell_command.h"
#include "machine/machine.h"

namespace {

LaunchSettingsRecord& S = LaunchSettings;

const Text<80>* SideOf(std::string_view code) {
  if (code == "gdi") return &S.gdiDir;
  if (code == "nod") return &S.nodDir;
  if (code == "cov" || code == "unt") return &S.covDir;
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
    static NameList list;
    uint16_t kept = 0;  // savegames left in place, listed first by the next listing
    do {
      ListFiles(pattern.View(), list, kept);
      const Text<12>* names = list.names;
      for (uint8_t i = 0; i < list.count; ++i) {
        LongText file = GamePath(versionDir, names[i].View());
        bool stored = (FileExists(parked.View()) && ArchiveHoldsFile(parked.View(), names[i].View(), file.View())) ||
                      (FileExists(packed.View()) && ArchiveHoldsFile(packed.View(), names[i].View(), file.View()));
        if (stored) DeleteFiles(file.View());
        else if (!FileExists(GamePath(*side, names[i].View()).View())) MoveFiles(file.View(), GameDirectory(*side).View());
        if (FileExists(file.View())) ++kept;
      }
    } while (list.count == kNameListSize);
  }
  if (!SavegamesIn(versionDir)) machine::DeleteFile(marker.CStr());
}

}  // namespace

void MarkSavegamesInPlay() {
  LongText name("inplay.");
  name.Append(LowerCase(S.gameType.View()).View());
  LongText marker = GamePath(VersionDir(), name.View());
  uint16_t handle = 0;
  IoCheck(machine::CreateFile(marker.CStr(), 2, handle));
  IoCheck(machine::CloseFile(handle));
}

void ReturnUnplayedSavegames() {
  if (FileExists("hhcrash.hhx")) return;  // a game ran: the repair deals with its savegames
  ReturnFrom(S.cdromDir);
  if (S.noHarddiskVersion == 0 && S.harddiskDir.View() != S.cdromDir.View()) ReturnFrom(S.harddiskDir);
}

void ClearSavegamesInPlay() {
  if (SavegamesIn(VersionDir())) return;
  machine::SearchRecord record;
  LongText markers = GamePath(VersionDir(), "inplay.*");
  if (machine::FindFirst(markers.CStr(), 39, record) != 0) return;
  machine::DeleteFile(GamePath(VersionDir(), record.name).CStr());
}
