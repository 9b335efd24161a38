#include "config/ini_file.h"

#include <optional>
#include <string_view>

#include "config/config_line.h"
#include "config/error_screen.h"
#include "config/settings.h"
#include "files/probes.h"
#include "inikeys/ini_keys.h"
#include "text/ascii.h"

namespace {

using inikeys::Key;

ConfigLine line;  // as read, in the case in which it was written: the detail of error 2
Text<42> key;
Text<80> value;

void LineError() { ReportError(2, line.View()); }

// gameDrive ":" dir tail. Before the drive line has set gameDrive, no such path can exist.
bool PathOnGameDrive(LongText& path, std::string_view dir, std::string_view tail) {
  if (LaunchSettings.gameDrive == 0) return false;
  path.Clear();
  path.Append(LaunchSettings.gameDrive);
  path.Append(':');
  path.Append(dir);
  path.Append(tail);
  return true;
}

bool DirOnDrive(std::string_view dir, std::string_view tail = "") {
  LongText path;
  return PathOnGameDrive(path, dir, tail) && DirExists(path.View());
}

bool FileOnDrive(std::string_view dir, std::string_view tail) {
  LongText path;
  return PathOnGameDrive(path, dir, tail) && FileExists(path.View());
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLetterOrDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z'); }

// Two leading digits, or a single digit 1..9; a lone 0 is no number. The text goes into file names
// and archiver command lines as written (07 names coll07), so after the digits only letters and
// digits may follow: a wildcard, blank, path or switch character would change what those commands do.
bool IsNumber(std::string_view v) {
  if (v.size() >= 2) {
    if (!IsDigit(v[0]) || !IsDigit(v[1])) return false;
    for (char c : v) {
      if (!IsLetterOrDigit(c)) return false;
    }
    return true;
  }
  return v.size() == 1 && v[0] >= '1' && v[0] <= '9';
}

void SetToggle(Toggle& field, Key setting) {
  if (value == inikeys::SwitchWord(setting, true)) field = On;
  else if (value == inikeys::SwitchWord(setting, false)) field = Off;
  else LineError();
}

void SetVersion() {
  if (value == "cd") LaunchSettings.version = CdRom;
  else if (value == "hd") LaunchSettings.version = HardDisk;
  else if (value == "pick") LaunchSettings.version = Pick;
  else LineError();
}

// Compared as text, not below "a" and not above "z": a..y with anything behind, or z alone.
void SetGameDrive() {
  if (value.View() < "a" || value.View() > "z") return LineError();
  LaunchSettings.gameDrive = ascii::Lower(value[0]);
}

// A version directory must exist and hold the game.
bool VersionDirAccepted(std::string_view versionName) {
  if (!DirOnDrive(value.View())) {
    LineError();
    return false;
  }
  if (!FileOnDrive(value.View(), "\\H&H.EXE")) {
    ReportError(4, versionName);
    return false;
  }
  return true;
}

void SetCdromDir() {
  if (VersionDirAccepted("CD-ROM")) LaunchSettings.cdromDir = value.View();
}

void SetHarddiskDir() {
  if (value.Empty()) {
    LaunchSettings.noHarddiskVersion = 1;
    return;
  }
  if (!VersionDirAccepted("HardDisk")) return;
  LaunchSettings.harddiskDir = value.View();
  LaunchSettings.noHarddiskVersion = 0;
}

// A directory without the backslashes at its end, as two spellings of one directory compare.
std::string_view WithoutTrailingBackslash(std::string_view dir) {
  while (dir.size() > 1 && dir.back() == '\\') dir.remove_suffix(1);
  return dir;
}

// Whether another side's store is already this directory: two sides in one directory would mix
// their savegames and general.mix files.
bool AnotherSideIn(const Text<80>& field) {
  const Text<80>* sides[] = {&LaunchSettings.gdiDir, &LaunchSettings.nodDir, &LaunchSettings.covDir};
  for (const Text<80>* side : sides) {
    if (side == &field || side->Empty()) continue;
    if (WithoutTrailingBackslash(side->View()) == WithoutTrailingBackslash(value.View())) return true;
  }
  return false;
}

// The side stores are needed by the hard-disk version only: without one, a failing test just
// leaves the field as it was. Two sides never share a store.
void SetSideDir(Text<80>& field) {
  if (DirOnDrive(value.View())) {
    if (AnotherSideIn(field)) return LineError();
    field = value.View();
  } else if (LaunchSettings.noHarddiskVersion == 0) {
    LineError();
  }
}

void SetMixName(Text<12>& field, const Text<80>& sideDir, std::string_view sideName) {
  LongText tail("\\");
  tail.Append(value.View());
  tail.Append(".*");
  if (FileOnDrive(sideDir.View(), tail.View())) field = value.View();
  else if (LaunchSettings.noHarddiskVersion == 0) ReportError(5, sideName);
}

void SetMixFilesDir() {
  if (value.Empty() || LaunchSettings.noHarddiskVersion == 1) return;
  if (!DirOnDrive(value.View()) || !DirOnDrive(value.View(), "\\aud1")) return LineError();
  LaunchSettings.mixFilesDir = value.View();
}

void SetCollectionChoice(uint8_t& autouse, Text<6>& collection) {
  if (IsNumber(value.View())) {
    collection = value.View();
    autouse = 1;
  } else if (value == "pick") {
    autouse = 0;
  } else if (value == "normal") {
    autouse = 1;
    collection = "0";
  } else {
    LineError();
  }
}

// A directory in which some entry coll... exists.
void SetCollectionDir(Text<80>& field) {
  if (!DirOnDrive(value.View()) || !DirOnDrive(value.View(), "\\coll*")) return LineError();
  field = value.View();
}

void SetGameDatDir() {
  if (!DirOnDrive(value.View()) || !FileOnDrive(value.View(), "\\game*.*")) return LineError();
  LaunchSettings.gameDatDir = value.View();
}

void SetAutouseGameDat() {
  if (IsNumber(value.View())) LaunchSettings.autouseGameDat = value.View();
  else if (value == "pick") LaunchSettings.autouseGameDat = "100";
  else if (value == "normal") LaunchSettings.autouseGameDat = "0";
  else LineError();
}

// A line of no setting of the table is read and counted, and changes nothing.
void ApplySetting() {
  LaunchSettingsRecord& s = LaunchSettings;
  std::string_view k = key.View();
  std::optional<Key> setting = k.starts_with('#') ? inikeys::FindKey(k.substr(1)) : std::nullopt;
  if (!setting) return;
  switch (*setting) {
    case Key::Autostart: return SetVersion();
    case Key::GameDrive: return SetGameDrive();
    case Key::HarddiskPath: return SetHarddiskDir();
    case Key::CdromPath: return SetCdromDir();
    case Key::GdiPath: return SetSideDir(s.gdiDir);
    case Key::GdiMixName: return SetMixName(s.gdiMixName, s.gdiDir, "GDI");
    case Key::NodPath: return SetSideDir(s.nodDir);
    case Key::NodMixName: return SetMixName(s.nodMixName, s.nodDir, "NOD");
    case Key::CovPath: return SetSideDir(s.covDir);
    case Key::CovMixName: return SetMixName(s.covMixName, s.covDir, "COVERT");
    case Key::MixFilesPath: return SetMixFilesDir();
    case Key::SeparateSavegames: return SetToggle(s.separateSavegames, *setting);
    case Key::CompressSavegames: return SetToggle(s.compressSavegames, *setting);
    case Key::AutouseSingleCollection: return SetCollectionChoice(s.autouseSingleCollection, s.singleCollection);
    case Key::SingleCollectionPath: return SetCollectionDir(s.singleCollectionDir);
    case Key::CompressSingleMissions: return SetToggle(s.compressSingleMissions, *setting);
    case Key::AutouseMultiCollection: return SetCollectionChoice(s.autouseMultiCollection, s.multiCollection);
    case Key::MultiCollectionPath: return SetCollectionDir(s.multiCollectionDir);
    case Key::CompressMultiMaps: return SetToggle(s.compressMultiMaps, *setting);
    case Key::GameDatPath: return SetGameDatDir();
    case Key::CompressGameDats: return SetToggle(s.compressGameDats, *setting);
    case Key::AutouseGameDat: return SetAutouseGameDat();
    case Key::CompressGeneralMix: return SetToggle(s.compressGeneralMix, *setting);
  }
}

}  // namespace

void ReadIniFile() {
  ConfigFile file;
  OpenConfigFile(file, "ZANTOLIX.INI");
  uint8_t settingsCount = 0;
  while (ReadConfigLine(file, line)) {
    if (line[0] != '#') continue;
    // A settings line that lost its end would name another directory or value: it is a bad line.
    if (file.cut) LineError();
    if (settingsCount < 255) ++settingsCount;
    SplitSettingsLine(line, key, value);
    ApplySetting();
  }
  CloseConfigFile(file);
  if (settingsCount != inikeys::kSettings.size()) ReportError(16, "");
}
