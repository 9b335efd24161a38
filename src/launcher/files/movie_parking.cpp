#include "files/movie_parking.h"

#include <string_view>

#include "config/fixed_text.h"
#include "config/game_paths.h"
#include "config/settings.h"
#include "files/io_check.h"
#include "files/probes.h"
#include "files/shell_command.h"
#include "machine/machine.h"

namespace {

constexpr std::string_view kParking = "hhm.prk";
constexpr std::string_view kReturning = "hhm.ret";

LongText InCdRomDir(std::string_view name) { return GamePath(LaunchSettings.cdromDir, name); }

void WriteMarker(std::string_view name) {
  LongText marker = InCdRomDir(name);
  uint16_t handle = 0;
  IoCheck(machine::CreateFile(marker.CStr(), 2, handle));
  IoCheck(machine::CloseFile(handle));
}

void DeleteMarker(std::string_view name) {
  LongText marker = InCdRomDir(name);
  if (!FileExists(marker.View())) return;
  IoCheck(machine::SetAttributes(marker.CStr(), 0));
  IoCheck(machine::DeleteFile(marker.CStr()));
}

// The new name is given without drive and directory, the form that every command interpreter's ren
// accepts, so the files keep their directory in any case.
bool NamesGivenBack() {
  LongText parked = InCdRomDir("zantolix.*");
  if (FileExists(parked.View())) RenameFiles(parked.View(), "savegame.*");
  return !FileExists(parked.View());
}

}  // namespace

void BeginMovieParking() { WriteMarker(kParking); }

void AbandonMovieParking() {
  if (!FileExists(InCdRomDir("zantolix.*").View())) DeleteMarker(kParking);
}

bool ReturnMovieRunSavegames() {
  if (!FileExists(InCdRomDir(kReturning).View())) {
    LongText saved = InCdRomDir("savegame.*");
    DeleteFiles(saved.View());
    if (FileExists(saved.View())) return false;  // a name still taken: nothing is given back yet
    // From here on the savegame.* files are the player's own, given back.
    LongText parking = InCdRomDir(kParking);
    if (FileExists(parking.View())) {
      IoCheck(machine::RenameFile(parking.CStr(), InCdRomDir(kReturning).CStr()));
    } else {
      WriteMarker(kReturning);
    }
  }
  return NamesGivenBack();
}

void EndMovieReturn() { DeleteMarker(kReturning); }

void ResumeMovieParking() {
  if (FileExists("hhcrash.hhx")) return;  // a game ran: its after-game run gives them back
  for (std::string_view marker : {kParking, kReturning}) {
    if (FileExists(InCdRomDir(marker).View()) && NamesGivenBack()) DeleteMarker(marker);
  }
}
