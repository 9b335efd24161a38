/*
 * Turns the store directories of an INI text into host folders that the launcher's start-up checks
 * accept. PlanMissingStores fills the gaps of a scan with the settings' fallbacks, ReadIniStores
 * parses a finished text into IniStores, and MakeMissingStores takes that struct and works through
 * the stores one after the other. StoreMaker does the disk work there and carries two results
 * along: the caller's report, for what was made or has to be done by hand, and an error text that
 * decides the return value. HostDirOf maps DOS paths to existing host folders for all of this.
 * TargetsIn stands apart and only reads a store directory.
 */
#include "setup/setup_stores.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "dos/dos_names.h"
#include "inikeys/ini_keys.h"
#include "setup/game_folder.h"
#include "setup/setup_disk.h"
#include "text/ascii.h"
#include "text/dos_path.h"

namespace setup {

namespace fs = std::filesystem;
namespace dos = hostdos::dos;
using inikeys::Key;

namespace {

std::string NameOf(Key key) { return std::string(inikeys::SettingOf(key).name); }
std::string Fallback(Key key) { return std::string(inikeys::SettingOf(key).fallback); }

// Refusing the dot names keeps a DOS path from climbing out of the folder it starts in, both when
// it is looked up and when it is made.
bool IsStorePart(const std::string& part) { return part != "." && part != ".." && dos::IsShortName(part); }

// Whether `dir` holds an entry with a DOS name for which matches(upper-case name, is a directory) holds.
template <class Match>
bool HasEntry(const fs::path& dir, Match matches) {
  std::error_code code;
  // With the error-code overloads an empty path, a missing directory or a failed step ends the
  // loop instead of throwing, and the answer is then that there is no such entry.
  for (auto it = fs::directory_iterator(dir, code); !code && it != fs::directory_iterator(); it.increment(code)) {
    std::string name = it->path().filename().string();
    std::error_code kind;
    if (dos::IsShortName(name) && matches(dos::UpperName(name), it->is_directory(kind))) return true;
  }
  return false;
}

class StoreMaker {
 public:
  // The game folder is upper-cased here because Folder compares it with an upper-cased path. The
  // report is held by reference and must outlive the maker.
  StoreMaker(const fs::path& driveFolder, const std::string& gameDir, StoreReport& report)
      : drive_(driveFolder), gameDir_(dos::UpperName(gameDir)), report_(report) {}

  // The store's host folder, made where missing; empty when it is not ours to make (said in the notes).
  fs::path Folder(const std::string& dosDir, const std::string& setting) {
    // A setting left out must stop here, since HostDirOf returns the drive folder itself for a
    // path without parts.
    if (dosDir.empty()) return fs::path();
    // A directory that exists is accepted wherever it lies on the drive; the limit to the game
    // folder below is for making new ones.
    if (fs::path there = HostDirOf(drive_, dosDir); !there.empty()) return there;
    std::string upper = dos::UpperName(dosDir);
    std::vector<std::string> parts = dospath::Components(upper);
    // The added backslash makes the prefix end at a whole name: with the game folder \HH,
    // \HH\SIDES\GDI is inside and \HH2\GDI is not.
    bool inside = upper.starts_with(gameDir_ + "\\") && std::all_of(parts.begin(), parts.end(), IsStorePart);
    if (!inside) {
      report_.notes.push_back("#" + setting + "=" + dosDir + " is not there; setup makes stores only inside " +
                              gameDir_ + ": make it, or correct the line");
      return fs::path();
    }
    fs::path host = drive_;
    for (const std::string& part : parts) {
      // Each level is looked up before it is made, so a folder that is already there is used and
      // only the missing rest of the path is created, in upper case.
      fs::path entry = DosEntry(host, part);
      if (entry.empty()) {
        entry = host / part;
        std::error_code code;
        // create_directory also returns false when the directory exists, so only a set code is a
        // failure. The comma expression records the message and returns an empty path, which makes
        // the caller leave this store alone.
        if (!fs::create_directory(entry, code) && code)
          return failed_ = "cannot make " + entry.string() + ": " + code.message(), fs::path();
        report_.made.push_back(entry.string() + "/");
      }
      host = entry;
    }
    return host;
  }

  void Subfolder(const fs::path& folder, const std::string& name) {
    std::error_code code;
    if (!fs::create_directory(folder / name, code) && code)
      failed_ = "cannot make " + (folder / name).string() + ": " + code.message();
    else report_.made.push_back((folder / name).string() + "/ (empty: for a collection's files)");
  }

  // Copies `from` (a DOS directory and a file name) into `folder` under the same name.
  void CopyInto(const fs::path& folder, const std::string& fromDir, const std::string& name, const std::string& why) {
    fs::path source = DosEntry(HostDirOf(drive_, fromDir), name);
    std::string bytes, error;
    // A source that is missing or cannot be read becomes a note for the user, not a failure, so
    // the remaining stores are still made.
    if (source.empty() || !ReadWholeFile(source, bytes)) {
      report_.notes.push_back((folder / name).string() + " is needed (" + why + ") and there is no " + fromDir + "\\" +
                              name + " to copy: put it there");
      return;
    }
    Outcome outcome = WriteNewFile(folder, name, bytes, 0644, error);
    if (outcome == Outcome::Failed) failed_ = error;
    if (outcome == Outcome::Made)
      report_.made.push_back((folder / name).string() + " (a copy of " + source.string() + ")");
  }

  const std::string& failed() const { return failed_; }

 private:
  fs::path drive_;
  std::string gameDir_;
  StoreReport& report_;
  std::string failed_;
};

}  // namespace

void PlanMissingStores(GameFolder& game, const std::string& gameDir) {
  // The pairs point into `game`, so filling an empty string through them changes the caller's
  // struct, and what the scan found stays. The directory fallbacks are appended straight to
  // `gameDir`, so they have to bring their own leading backslash.
  const std::pair<std::string*, Key> stores[] = {{&game.gdi.dir, Key::GdiPath},
                                                 {&game.nod.dir, Key::NodPath},
                                                 {&game.cov.dir, Key::CovPath},
                                                 {&game.singleCollectionDir, Key::SingleCollectionPath},
                                                 {&game.multiCollectionDir, Key::MultiCollectionPath},
                                                 {&game.gameDatDir, Key::GameDatPath}};
  for (const auto& [dir, key] : stores)
    if (dir->empty()) *dir = gameDir + Fallback(key);
  const std::pair<SideStore*, Key> sides[] = {
      {&game.gdi, Key::GdiMixName}, {&game.nod, Key::NodMixName}, {&game.cov, Key::CovMixName}};
  for (const auto& [side, key] : sides)
    if (side->mixName.empty()) side->mixName = Fallback(key);
}

namespace {

// The field of `ini` that holds the setting `key`, or null for a setting the stores do not need.
std::string* StoreField(IniStores& ini, Key key) {
  // The side indexes, 0 for gdi, 1 for nod and 2 for cov, must match the order of the setting
  // arrays in MakeMissingStores.
  switch (key) {
    case Key::CdromPath: return &ini.cdromDir;
    case Key::HarddiskPath: return &ini.harddiskDir;
    case Key::MixFilesPath: return &ini.mixFilesDir;
    case Key::GdiPath: return &ini.sideDirs[0];
    case Key::NodPath: return &ini.sideDirs[1];
    case Key::CovPath: return &ini.sideDirs[2];
    case Key::GdiMixName: return &ini.sideMixNames[0];
    case Key::NodMixName: return &ini.sideMixNames[1];
    case Key::CovMixName: return &ini.sideMixNames[2];
    case Key::SingleCollectionPath: return &ini.singleCollectionDir;
    case Key::MultiCollectionPath: return &ini.multiCollectionDir;
    case Key::GameDatPath: return &ini.gameDatDir;
    default: return nullptr;
  }
}

}  // namespace

IniStores ReadIniStores(const std::string& iniText) {
  IniStores ini;
  size_t start = 0;
  while (start < iniText.size()) {
    size_t end = iniText.find('\n', start);
    // A last line without a line feed still counts; `start` then moves past the end and the loop
    // stops.
    if (end == std::string::npos) end = iniText.size();
    std::string line = iniText.substr(start, end - start);
    start = end + 1;
    // The cast keeps bytes from 128 up from turning negative and being skipped as blanks where
    // char is signed.
    size_t first = 0;
    while (first < line.size() && static_cast<unsigned char>(line[first]) <= 32) ++first;
    line.erase(0, first);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t equals = line.find('=');
    if (line.empty() || line[0] != '#' || equals == std::string::npos) continue;
    // "#GDI_PATH=\HH\SIDES\GDI" has its equals sign at 9, so the eight characters after # are
    // looked up as "gdi_path" and the rest is the value. Nothing is trimmed around the equals
    // sign.
    std::optional<Key> key = inikeys::FindKey(ascii::Lower(line.substr(1, equals - 1)));
    std::string value = line.substr(equals + 1);
    if (key == Key::GameDrive && !value.empty()) ini.drive = ascii::Lower(value[0]);
    // When a setting is repeated the last line wins, even with an empty value.
    if (std::string* field = key ? StoreField(ini, *key) : nullptr) *field = value;
  }
  return ini;
}

fs::path HostDirOf(const fs::path& driveFolder, const std::string& dosDir) {
  fs::path host = driveFolder;
  for (const std::string& part : dospath::Components(dosDir)) {
    if (!IsStorePart(part)) return fs::path();
    // The host path is rebuilt from the entry really found at each level, and each one must be a
    // directory before the next part is looked up in it.
    host = DosEntry(host, part);
    std::error_code code;
    if (host.empty() || !fs::is_directory(host, code)) return fs::path();
  }
  return host;
}

bool MakeMissingStores(const IniStores& ini, const fs::path& driveFolder, const std::string& gameDir,
                       StoreReport& report, std::string& error) {
  StoreMaker maker(driveFolder, gameDir, report);
  const Key sideSettings[] = {Key::GdiPath, Key::NodPath, Key::CovPath};
  const Key mixSettings[] = {Key::GdiMixName, Key::NodMixName, Key::CovMixName};
  for (int side = 0; side < 3; ++side) {
    fs::path folder = maker.Folder(ini.sideDirs[side], NameOf(sideSettings[side]));
    const std::string& named = ini.sideMixNames[side];
    const std::string mix = dos::UpperName(named.empty() ? Fallback(mixSettings[side]) : named);
    bool hasMix =
        HasEntry(folder, [&](const std::string& name, bool dir) { return !dir && name.starts_with(mix + "."); });
    if (!folder.empty() && !ini.harddiskDir.empty() && !hasMix)
      maker.CopyInto(folder, ini.mixFilesDir, mix + ".MIX",
                     "with a hard-disk version the launcher checks every side's");
  }
  const std::pair<const std::string*, Key> collections[] = {{&ini.singleCollectionDir, Key::SingleCollectionPath},
                                                            {&ini.multiCollectionDir, Key::MultiCollectionPath}};
  for (const auto& [dir, setting] : collections) {
    fs::path folder = maker.Folder(*dir, NameOf(setting));
    // An entry of either kind whose name starts with COLL is enough to keep COLL1 from being made.
    if (!folder.empty() && !HasEntry(folder, [](const std::string& name, bool) { return name.starts_with("COLL"); }))
      maker.Subfolder(folder, "COLL1");
  }
  fs::path gameDats = maker.Folder(ini.gameDatDir, NameOf(Key::GameDatPath));
  if (!gameDats.empty() &&
      !HasEntry(gameDats, [](const std::string& name, bool dir) { return !dir && name.starts_with("GAME"); }))
    maker.CopyInto(gameDats, ini.cdromDir, "GAME.DAT", "the launcher asks for a game-data file there");
  // Work goes on after a failed store, so with several failures this is the last message.
  error = maker.failed();
  return error.empty();
}

std::vector<int> TargetsIn(const fs::path& dir, DescriptionKind kind, bool filledOnly) {
  std::vector<int> numbers;
  std::error_code code;
  for (auto it = fs::directory_iterator(dir, code); !code && it != fs::directory_iterator(); it.increment(code)) {
    std::string name = it->path().filename().string();
    if (!dos::IsShortName(name)) continue;
    std::string upper = dos::UpperName(name);
    std::error_code kindCode;
    int n = 0;
    if (kind == DescriptionKind::GameDats && it->is_regular_file(kindCode)) {
      n = NumberAfter(upper, "GAME", ".DAT");
      // Zero means no number was found, so the second ending is tried only then.
      if (!n) n = NumberAfter(upper, "GAME", ".ZIP");
    } else if (kind != DescriptionKind::GameDats && it->is_directory(kindCode) &&
               (!filledOnly || fs::directory_iterator(it->path(), kindCode) != fs::directory_iterator())) {
      // An empty directory gets here only without `filledOnly`; one that cannot be opened counts
      // as empty.
      n = NumberAfter(upper, "COLL", "");
    }
    // GAME3.DAT and GAME3.ZIP both give 3, which is listed once.
    if (n && std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
  }
  // Directory iteration has no defined order, so sorting makes the result repeatable.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

}  // namespace setup
