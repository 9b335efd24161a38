#include "config/start_up.h"

#include <cstring>
#include <string_view>

#include "config/config_line.h"
#include "config/defaults_file.h"
#include "config/description_files.h"
#include "config/error_screen.h"
#include "config/fixed_text.h"
#include "config/game_paths.h"
#include "config/ini_file.h"
#include "config/settings.h"
#include "core/batch_file.h"
#include "files/collection_copies.h"
#include "files/movie_parking.h"
#include "files/probes.h"
#include "files/reconcile_stores.h"
#include "files/savegames_in_play.h"
#include "files/shell_command.h"
#include "machine/machine.h"
#include "text/ascii.h"
#include "ui/mouse.h"
#include "ui/picture_sheet.h"
#include "ui/video_mode.h"

namespace {

bool GameFileExists(const Text<80>& directory, std::string_view name) {
  return FileExists(GamePath(directory, name).View());
}

void DeleteGameFilesIfAny(const Text<80>& directory, std::string_view pattern) {
  LongText path = GamePath(directory, pattern);
  if (FileExists(path.View())) DeleteFiles(path.View());
}

// "D:\DIR" as DOS reports the current directory of a drive (0 = the current drive, 1 = A:).
Text<80> CurrentDirectoryWithDrive(uint8_t drive, char letter) {
  char dir[80] = {};
  if (machine::GetCurrentDirectory(drive, dir) != 0) dir[0] = '\0';
  Text<80> text;
  text.Append(ascii::Upper(letter));
  text.Append(":\\");
  text.Append(std::string_view(dir));
  return text;
}

void CheckProgramFiles() {
  constexpr const char* kProgramFiles[] = {"ZANTOLIX.INI", "ZANTOLIX.SYS", "GAMEDATS.DES", "MULTICOL.DES",
                                           "SINGLCOL.DES"};
  for (const char* name : kProgramFiles) {
    if (!FileExists(name)) ReportError(3, name);
  }
  if (!FileExists(kBatchFileName)) RegenerateBatchFile();
}

// Scenario files of a single-player collection left in a version directory by a run that never
// reached its after-game run.
void CheckLeftoverMissions(const Text<80>& directory, std::string_view detail) {
  if (!GameFileExists(directory, "scg*.*") && !GameFileExists(directory, "scb*.*")) return;
  ReportError(20, detail);
  BlankScreen();
  DeleteGameFilesIfAny(directory, "scg*.*");
  DeleteGameFilesIfAny(directory, "scb*.*");
}

void CheckLeftoverMissions() {
  if (LaunchSettings.singleCollection == "0") return;
  KeepScreen();
  CheckLeftoverMissions(LaunchSettings.cdromDir, "CD-ROM");
  if (LaunchSettings.noHarddiskVersion == 0) CheckLeftoverMissions(LaunchSettings.harddiskDir, "Harddisk");
  BlankScreen();
  SetVideoMode(false, 0x13);
  BlankScreen();
  WriteScreenBack();
  UnblankScreen();
}

void CheckFixedMapCollection() {
  if (LaunchSettings.autouseMultiCollection != 1 || LaunchSettings.multiCollection == "0") return;
  LongText dir = GamePath(LaunchSettings.multiCollectionDir, "coll");
  dir.Append(LaunchSettings.multiCollection.View());
  if (DirExists(dir.View())) return;
  KeepScreen();
  ReportError(13, "");  // either answer goes on: the picker later, or no collection
  WaitRetrace();
  SetVideoMode(false, 0x13);
  BlankScreen();
  WriteScreenBack();
  UnblankScreen();
}

void CheckCdRomDriver() {
  if (LaunchSettings.version != Pick && LaunchSettings.version != CdRom) return;
  if (CdRomDriverPresent()) return;
  KeepScreen();
  bool hardDiskVersion = LaunchSettings.noHarddiskVersion == 0;
  if (LaunchSettings.version == CdRom && hardDiskVersion) {
    ReportError(11, "");
    LaunchSettings.version = HardDisk;
  } else if (!hardDiskVersion) {
    ReportError(12, "");
  }
  // A pick with a hard-disk version asks nothing: the version screen offers only that version.
  SetVideoMode(false, 0x13);
  WriteScreenBack();
  UnblankScreen();
}

void CheckStraySavegames(const Text<80>& directory, std::string_view detail) {
  if (!GameFileExists(directory, "SAVEGAME.*")) return;
  KeepScreen();
  ReportError(8, detail);
  BlankScreen();
  DeleteFiles(GamePath(directory, "savegame.*").View());
  SetVideoMode(false, 0x13);
  WriteScreenBack();
  UnblankScreen();
}

void CheckStraySavegames() {
  if (LaunchSettings.separateSavegames != On) return;
  CheckStraySavegames(LaunchSettings.cdromDir, "CD-ROM");
  // One directory shared by both versions is asked about once.
  if (LaunchSettings.noHarddiskVersion == 0 && LaunchSettings.harddiskDir.View() != LaunchSettings.cdromDir.View()) {
    CheckStraySavegames(LaunchSettings.harddiskDir, "HardDisk");
  }
}

// Swap files and extension-less files that the game leaves behind go at every start-up.
void CleanUpVersionDir(const Text<80>& directory) {
  DeleteGameFilesIfAny(directory, "*.swp");
  DeleteGameFilesIfAny(directory, "*.");
}

}  // namespace

// Around each question the upper part of the mode-13h screen is kept and written back, which also
// wipes out what the text-mode error screen left in video memory (8,241 four-byte words).
namespace {
constexpr size_t kKeptScreenBytes = 32964;
uint8_t keptScreen[kKeptScreenBytes];
}  // namespace

void KeepScreen() { std::memcpy(keptScreen, machine::VideoMemory(), kKeptScreenBytes); }
void WriteScreenBack() { std::memcpy(machine::VideoMemory(), keptScreen, kKeptScreenBytes); }

void ReportKeptArchive(std::string_view archive) {
  KeepScreen();
  ReportError(kKeptArchiveError, UpperCase(archive).View());
  BlankScreen();
  SetVideoMode(false, 0x13);
  BlankScreen();
  WriteScreenBack();
  UnblankScreen();
}

bool CdRomDriverPresent() {
  machine::Registers r;
  r.ax = 0x1500;
  r.bx = 0;
  machine::MultiplexInterrupt(r);
  return r.bx != 0;
}

void StartUp() {
  WaitRetrace();
  SetVideoMode(true, 0x13);
  BlankScreen();
  if (!MouseReset()) ReportError(1, "");
  MouseSetShape(0, 0, PointerShape);
  MouseSetLimits(0, 0, 638, 199);

  CheckProgramFiles();
  LoadPictureSheet();
  ReadIniFile();

  DropCollectionCopies();
  CheckLeftoverMissions();
  LaunchSettings.gameDriveDir =
      CurrentDirectoryWithDrive(static_cast<uint8_t>(LaunchSettings.gameDrive - 'a' + 1), LaunchSettings.gameDrive);
  CheckFixedMapCollection();
  CheckCdRomDriver();
  LaunchSettings.moviesZipAbsent = GameFileExists(LaunchSettings.cdromDir, "HHMOVIES.ZIP") ? 0 : 1;
  LaunchSettings.covertAbsent = GameFileExists(LaunchSettings.cdromDir, "SC-*.*") ? 0 : 1;
  ReturnUnplayedSavegames();
  ResumeMovieParking();
  CheckStraySavegames();

  ResumeGameDatTransit();
  ReadDescriptionFile(GameDatFile, LaunchSettings.gameDatDescriptions);
  ReadDefaultsFile();

  LaunchSettings.gameType.Clear();
  LaunchSettings.movieAnswer = 0;
  LaunchSettings.exitRequested = 0;
  LaunchSettings.startDir = CurrentDirectoryWithDrive(0, static_cast<char>('A' + machine::CurrentDrive()));

  ComposeStartScreen();
  CleanUpVersionDir(LaunchSettings.cdromDir);
  if (LaunchSettings.noHarddiskVersion == 0) CleanUpVersionDir(LaunchSettings.harddiskDir);
  LaunchSettings.startVersion = LaunchSettings.version;
  UnblankScreen();
}
