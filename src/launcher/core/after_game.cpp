#include "core/after_game.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "config/config_line.h"
#include "config/error_screen.h"
#include "config/fixed_text.h"
#include "config/game_paths.h"
#include "config/settings.h"
#include "files/archive_check.h"
#include "files/io_check.h"
#include "files/movie_parking.h"
#include "files/probes.h"
#include "files/savegames_in_play.h"
#include "files/shell_command.h"
#include "inikeys/ini_keys.h"
#include "machine/machine.h"
#include "text/ascii.h"
#include "ui/video_mode.h"

namespace {

constexpr uint8_t kBlack = 0;
constexpr uint8_t kBlue = 1;
constexpr uint8_t kLightGrey = 7;

// The keys of ZANTOLIX.INI this run needs; reading stops once all eleven have been seen.
constexpr uint8_t kAfterGameKeys = 11;

constexpr const char* kNotAllBack1 = "Not every file of the last game could be put back (full disk, or a file or";
constexpr const char* kNotAllBack2 = "directory that is read-only or in the way). Nothing has been deleted; the";
constexpr const char* kNotAllBack3 = "files stay where they are, and the next start of ZANTOLIX.BAT tries again.";
constexpr const char* kMarkerKept1 = "Everything is back, but the crash marker HHCRASH.HHX could not be deleted";
constexpr const char* kMarkerKept2 = "(a read-only disk or file?). The next start of ZANTOLIX.BAT repairs again.";

void WriteBannerLine() {
  LongText banner(kBanner);
  banner.Append(kProgramVersion);
  banner.Append(' ');
  machine::WriteLn(banner.CStr());
}

// Makes the drive of a parameter such as "D:\" current, then its directory.
void ReturnTo(std::string_view directory) {
  SelectDrive(ascii::Lower(directory[0]));
  LongText path(directory);
  IoCheck(machine::ChangeDirectory(path.CStr()));
}

Toggle ToggleOf(const Text<80>& value, inikeys::Key key) { return value == inikeys::SwitchWord(key, true) ? On : Off; }

// Takes `value` when `key` ("#name") is one of the settings the after-game run needs.
bool AfterGameSetting(std::string_view key, const Text<80>& value) {
  using inikeys::Key;
  std::optional<Key> setting = key.starts_with('#') ? inikeys::FindKey(key.substr(1)) : std::nullopt;
  if (!setting) return false;
  switch (*setting) {
    case Key::GameDrive: LaunchSettings.gameDrive = value[0]; return true;
    case Key::HarddiskPath: LaunchSettings.harddiskDir = value; return true;
    case Key::CdromPath: LaunchSettings.cdromDir = value; return true;
    case Key::GdiPath: LaunchSettings.gdiDir = value; return true;
    case Key::NodPath: LaunchSettings.nodDir = value; return true;
    case Key::CovPath: LaunchSettings.covDir = value; return true;
    case Key::SeparateSavegames: LaunchSettings.separateSavegames = ToggleOf(value, *setting); return true;
    case Key::AutouseSingleCollection: LaunchSettings.singleCollection.Assign(value.View()); return true;
    case Key::AutouseMultiCollection: LaunchSettings.multiCollection.Assign(value.View()); return true;
    case Key::CompressMultiMaps: LaunchSettings.compressMultiMaps = ToggleOf(value, *setting); return true;
    case Key::MultiCollectionPath: LaunchSettings.multiCollectionDir = value; return true;
    default: return false;
  }
}

// Of ZANTOLIX.INI only the settings lines that say where the game's files lie (the map collections'
// directory holds the multiplayer game's savegames) and how the savegames and collections are kept.
// Nothing is checked: the menu run that launched the game has done that.
void ReadAfterGameSettings() {
  ConfigFile file;
  OpenConfigFile(file, "ZANTOLIX.INI");
  ConfigLine line;
  Text<42> key;
  Text<80> value;
  uint8_t found = 0;
  while (found < kAfterGameKeys && ReadConfigLine(file, line)) {
    if (line[0] != '#') continue;
    SplitSettingsLine(line, key, value);
    if (AfterGameSetting(key.View(), value)) ++found;
  }
  CloseConfigFile(file);
}

// The integer value of a collection text, with an optional sign ("-1" is -1); 0 when it is no number.
int32_t IntegerValue(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  if (text.empty()) return 0;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// "pick" counts as collection 100; otherwise the number, kept in one byte (so "-1" is 255 and "256"
// is 0). Above 0 the collection brought scenario files into a version directory.
uint8_t CollectionNumber(const Text<6>& text) {
  if (text == "pick") return 100;
  return static_cast<uint8_t>(IntegerValue(text.View()) & 0xFF);
}

// The store whose savegames the game type plays: a side directory, or the multiplayer game's; nullptr
// for the types without one.
const Text<80>* SideDirectory() {
  if (LaunchSettings.gameType == "GDI") return &LaunchSettings.gdiDir;
  if (LaunchSettings.gameType == "NOD") return &LaunchSettings.nodDir;
  if (LaunchSettings.gameType == "COV" || LaunchSettings.gameType == "UNT") return &LaunchSettings.covDir;
  if (LaunchSettings.gameType == "MUL") return MultiplayerSavegameDir();
  return nullptr;
}

// False as soon as one of the files the launch took out of place could not be put back; the crash marker
// then stays, so that the next start repairs again.
bool allBack = true;

// The archive that was kept because it could not be read whole or lacks what it held; empty for none.
LongText keptArchive;

// Deletes every savegame in play that the archive holds whole.
void DeleteStoredSavegames(std::string_view archive) {
  LongText pattern = GamePath(VersionDir(), "savegame.*");
  ForEachListedFile(pattern.View(), [&](std::string_view name) {
    LongText file = GamePath(VersionDir(), name);
    if (ArchiveHoldsFile(archive, name, file.View())) DeleteFiles(file.View());
    return FileExists(file.View());
  });
}

// The savegames the side played go back to its directory: packed into a new savegame.zip when its
// archive was parked as zantolix.tmp, else moved as loose files.
void ReturnSideSavegames() {
  if (!FileExists(GamePath(LaunchSettings.cdromDir, "savegame.*").View()) &&
      !FileExists(GamePath(LaunchSettings.harddiskDir, "savegame.*").View())) {
    // The savegames in play go only once their new archive is there: with none left and both
    // archives present, a run was cut off just before the parked archive's deletion.
    const Text<80>* side = SideDirectory();
    LongText parked = side ? GamePath(*side, "zantolix.tmp") : LongText();
    // Without a new archive the parked one stays for start-up, which gives it its name back.
    LongText packed = side ? GamePath(*side, "savegame.zip") : LongText();
    if (!side || !FileExists(parked.View()) || !FileExists(packed.View())) return;
    if (MemberNamesAllIn(parked.View(), packed.View())) DeleteFiles(parked.View());
    if (FileExists(parked.View())) {
      allBack = false;
      keptArchive = parked;
    }
    return;
  }
  if (const Text<80>* side = SideDirectory()) {
    LongText inPlay = GamePath(VersionDir(), "savegame.*");
    LongText parked = GamePath(*side, "zantolix.tmp");
    if (FileExists(parked.View())) {
      machine::Write("Packing savegames. Please wait...");
      // The new archive is made under the parked archive's nose: a savegame in play goes only once
      // savegame.zip holds it whole, and the parked archive only once no savegame is left in play
      // and the new archive holds a savegame of each name it held. Whatever fails stays for the
      // next repair, and the marker stays.
      LongText packed = GamePath(*side, "savegame.zip");
      if (!FileExists(packed.View())) ZipFiles(GamePath(*side, "savegame").View(), inPlay.View());
      if (FileExists(packed.View())) DeleteStoredSavegames(packed.View());
      if (!FileExists(inPlay.View()) && MemberNamesAllIn(parked.View(), packed.View())) DeleteFiles(parked.View());
      if (FileExists(parked.View()) || FileExists(inPlay.View())) allBack = false;
      if (FileExists(parked.View()) && !FileExists(inPlay.View())) keptArchive = parked;
    } else {
      machine::Write("Moving savegames. Please wait...");
      MoveFiles(inPlay.View(), GameDirectory(*side).View());
      if (FileExists(inPlay.View())) allBack = false;
    }
  }
  machine::WriteLn();
  machine::WriteLn();
}

// A collection's scenario files lie in the hard-disk version's directory when that version was played
// and holds them, else in the CD-ROM version's directory.
void DeleteScenarioFiles(std::string_view pattern) {
  LongText hardDisk = GamePath(LaunchSettings.harddiskDir, pattern);
  LongText cdrom = GamePath(LaunchSettings.cdromDir, pattern);
  if (LaunchSettings.version == HardDisk && FileExists(hardDisk.View())) {
    DeleteFiles(hardDisk.View());
    if (FileExists(hardDisk.View())) allBack = false;
  } else if (FileExists(cdrom.View())) {
    DeleteFiles(cdrom.View());
    if (FileExists(cdrom.View())) allBack = false;
  }
}

// A hard-disk game took hallfame.dat along from the CD-ROM version's directory; it goes back there.
void ReturnHallOfFame() {
  if (LaunchSettings.version != HardDisk || LaunchSettings.gameType == "HHM" ||
      LaunchSettings.harddiskDir.View() == LaunchSettings.cdromDir.View())
    return;
  LongText hallOfFame = GamePath(LaunchSettings.harddiskDir, "hallfame.dat");
  if (!FileExists(hallOfFame.View())) return;
  MoveFiles(hallOfFame.View(), GamePath(LaunchSettings.cdromDir, "").View());
  if (FileExists(hallOfFame.View())) allBack = false;
}

}  // namespace

void RestoreAfterGame() {
  std::string_view mode = machine::ParamStr(1);
  std::string_view startDir = machine::ParamStr(2);
  std::string_view gameDriveDir = machine::ParamStr(5);

  SetVideoMode(true, 3);
  TextCursorOff();
  machine::TextColor(kLightGrey);
  machine::TextBackground(kBlue);
  WriteBannerLine();
  machine::TextBackground(kBlack);

  // The game drive's current directory as it was before the launch, then the program's own directory.
  if (!gameDriveDir.empty()) ReturnTo(gameDriveDir);
  if (!startDir.empty()) ReturnTo(startDir);

  if (FileExists("hhcrash.hhx") && mode == "fix") {
    machine::WriteLn("Fixing Harrow & Hold after crash...");
    machine::WriteLn();
  }

  LaunchSettings.gameType = machine::ParamStr(3);
  LaunchSettings.version = std::string_view(machine::ParamStr(4)) == "cd" ? CdRom : HardDisk;
  ReadAfterGameSettings();

  if (LaunchSettings.gameType == "HHM") {
    if (!ReturnMovieRunSavegames()) allBack = false;
  } else if (LaunchSettings.separateSavegames == On) {
    ReturnSideSavegames();
    ClearSavegamesInPlay();
  }

  if (LaunchSettings.gameType == "COV" && CollectionNumber(LaunchSettings.singleCollection) > 0) {
    machine::WriteLn("Deleting SinglePlayer-Missions...");
    DeleteScenarioFiles("scb*.*");
    DeleteScenarioFiles("scg*.*");
  }
  if (LaunchSettings.gameType == "MUL" && CollectionNumber(LaunchSettings.multiCollection) > 0) {
    machine::WriteLn("Deleting MultiPlayer-Maps...");
    DeleteScenarioFiles("scm*.*");
  }

  ReturnHallOfFame();

  machine::TextBackground(kBlack);
  machine::ClearScreen();
  machine::TextBackground(kBlue);
  WriteBannerLine();
  machine::TextBackground(kBlack);

  // The marker goes only once everything it protects is back; otherwise the user is told, and the
  // next start repairs again.
  if (allBack) {
    DeleteFiles("hhcrash.hhx");
    if (FileExists("hhcrash.hhx")) {
      // The batch file ends at a marker that stays: the user learns why no game follows.
      machine::WriteLn();
      machine::WriteLn(kMarkerKept1);
      machine::WriteLn(kMarkerKept2);
    } else if (LaunchSettings.gameType == "HHM") {
      EndMovieReturn();
    }
  } else {
    machine::WriteLn();
    if (!keptArchive.Empty()) WriteMessageLines(kKeptArchiveError, UpperCase(keptArchive.View()).View());
    machine::WriteLn(kNotAllBack1);
    machine::WriteLn(kNotAllBack2);
    machine::WriteLn(kNotAllBack3);
  }
  machine::TextBackground(kBlue);

  // Grey on black again for the ANSI driver, which the launch left black on black.
  if (AnsiDriverPresent()) ShellCommand("/c echo \x1b[0;37;40m");

  TextCursorOn();
  machine::Exit(0);
}
