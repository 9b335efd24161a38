#include "screens/gamedat_picker.h"

#include "config/defaults_file.h"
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
#include "screens/list_picker.h"
#include "ui/bitmap_text.h"
#include "ui/keyboard.h"
#include "ui/menu_screen.h"
#include "ui/mouse.h"
#include "ui/video_mode.h"

namespace {

constexpr uint8_t kMissingGameDatError = 17;

// {gameDrive}:{gameDatDir}\game{number}{extension}; the game's own file has no number.
LongText StoreFile(std::string_view number, std::string_view extension) {
  LongText path = GamePath(LaunchSettings.gameDatDir, "game");
  path.Append(number);
  path.Append(extension);
  return path;
}

LongText Marker(const Text<80>& dir, std::string_view marker) {
  LongText path = GamePath(dir, "gdat.");
  path.Append(marker);
  return path;
}

// Puts game{number} into the version directory as game.dat, the zipped form first, and marks it
// with the hidden file gdat.{marker}. The old marker goes before the file is replaced, so a power
// cut in between leaves no marker that names the wrong game data, only an installation to redo.
void PutInPlace(std::string_view number, std::string_view marker) {
  const Text<80>& dir = VersionDir();
  LongText oldMarkers = GamePath(dir, "gdat.*");
  if (FileExists(oldMarkers.View())) DeleteFiles(oldMarkers.View());

  LongText zip = StoreFile(number, ".zip");
  if (FileExists(zip.View())) {
    ShowStatus("unpacking game.dat file...");
    LongText first("-o ");
    first.Append(zip.View());
    UnzipArchive(first.View(), GameDirectory(dir).View());
    // No marker for game data that did not come out whole: the player is told, and the next choice
    // unpacks again.
    if (!ArchiveHoldsFile(zip.View(), "game.dat", GamePath(dir, "game.dat").View())) {
      ReportKeptArchive(zip.View());
      return;
    }
  } else {
    ShowStatus("copying game.dat file...");
    CopyFileBinary(StoreFile(number, ".dat").View(), GamePath(dir, "game.dat").View());
  }

  LongText newMarker = Marker(dir, marker);
  uint16_t handle = 0;
  IoCheck(machine::CreateFile(newMarker.CStr(), 0, handle));
  IoCheck(machine::CloseFile(handle));
  HideFile(newMarker.View());
}

bool MarkerExists(const Text<80>& dir, std::string_view marker) { return FileExists(Marker(dir, marker).View()); }

// The game's own game data, needed for the built-in entry, in either form.
bool OwnGameDatStored() { return FileExists(StoreFile("", ".zip").View()) || FileExists(StoreFile("", ".dat").View()); }

// Shown instead of installing the built-in entry when the store lacks the game's own file; a key or
// a click leads back to the list.
void ShowOwnGameDatMissing() {
  ShowStatus("no game.dat or game.zip in the store");
  DrawText(PlainText, 14, 104, "press a key to choose again.");
  for (;;) {
    WaitRetrace();
    if (MouseButtonIs(1)) {
      while (!MouseButtonIsNot(1)) WaitRetrace();
      return;
    }
    uint16_t key = ReadMenuKey();
    if (key == Extended(KeyAltX)) AbortToDos();
    if (key != 0) return;
  }
}

// The list screen; returns the chosen entry, or kNothingChosen after back. Writes the defaults
// file after a choice when the default changed, never after back.
uint8_t ShowPicker() {
  LaunchSettings.backRequested = 0;
  MouseHide();
  DrawMenuBackground(WideOrnaments);
  DrawText(Heading, 14, 60, "[please select a game.dat:]");
  MouseSetPos(70, 122);
  LaunchSettings.entryDefaultGameDat = LaunchSettings.defaultGameDat;
  ListPicker picker{{&LaunchSettings.gameDatDescriptions, "normal game.dat."},
                    &LaunchSettings.defaultGameDat,
                    LaunchSettings.noHarddiskVersion == 0,
                    false};
  uint8_t chosen = RunListPicker(picker, LaunchSettings.entryDefaultGameDat);
  if (LaunchSettings.backRequested == 1) return kNothingChosen;
  if (!(LaunchSettings.defaultGameDat == LaunchSettings.entryDefaultGameDat.View())) WriteDefaultsFile();
  return chosen;
}

}  // namespace

void InstallFixedGameDat() {
  std::string_view number = LaunchSettings.autouseGameDat.View();
  std::string_view fileNumber = number == "0" ? std::string_view() : number;
  LongText announced = StoreFile(fileNumber, LaunchSettings.compressGameDats == On ? ".zip" : ".dat");
  if (!FileExists(announced.View())) ReportError(kMissingGameDatError, "");

  if (LaunchSettings.version == CdRom) {
    if (MarkerExists(LaunchSettings.cdromDir, number)) return;
  } else if (MarkerExists(LaunchSettings.harddiskDir, number) || MarkerExists(LaunchSettings.cdromDir, number)) {
    return;
  }
  PutInPlace(fileNumber, number);
}

void InstallChosenGameDat(uint8_t entry) {
  Text<3> number = EntryText(entry);
  if (MarkerExists(VersionDir(), number.View())) return;
  PutInPlace(entry == 0 ? std::string_view() : number.View(), number.View());
}

void PickGameDat() {
  if (LaunchSettings.backRequested == 1) return;
  if (!(LaunchSettings.autouseGameDat == "100")) {
    InstallFixedGameDat();
    return;
  }
  for (;;) {
    uint8_t chosen = ShowPicker();
    if (chosen == kNothingChosen) return;
    if (chosen == 0 && !MarkerExists(VersionDir(), "0") && !OwnGameDatStored()) {
      ShowOwnGameDatMissing();
      continue;
    }
    InstallChosenGameDat(chosen);
    return;
  }
}
