/*
 * Scans a game folder into a flat list of its directories and then picks from that list the ones
 * that play each role. The list holds a parent before its children and siblings in name order, so
 * "the first match" does not depend on the order in which the host lists files. Version and
 * collection directories are chosen by score, the others by the first folder that fits. What is
 * not found keeps the defaults of its result structure.
 */
#include "setup/game_folder.h"

#include <algorithm>
#include <system_error>

#include "dos/dos_names.h"

namespace setup {

namespace fs = std::filesystem;
namespace dos = hostdos::dos;

namespace {

// The game folder itself and four levels below it.
constexpr int kScanDepth = 4;

// One scanned directory: `host` serves to read it and to tell parent from child, `dos` is the path
// handed out in the result. At the deepest level `dirs` still names the subdirectories, though
// they are not entered.
struct Folder {
  fs::path host;
  std::string dos;                 // "\HH\HHCD"
  std::string name;                // "HHCD"
  std::vector<std::string> files;  // upper-case 8.3 names
  std::vector<std::string> dirs;
};

bool Has(const std::vector<std::string>& names, const std::string& pattern) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& name) { return dos::MatchesPattern(pattern, name); });
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Appends this directory, then its subdirectories by recursion. An empty `dos` means the drive's
// root: it is recorded as "\", but the children are built from the empty string, so they become
// "\HH" and not "\\HH".
void Collect(const fs::path& host, const std::string& dos, int depth, std::vector<Folder>& out) {
  Folder folder{host, dos.empty() ? "\\" : dos, dos.substr(dos.rfind('\\') + 1), {}, {}};
  std::error_code code;
  std::vector<std::pair<std::string, fs::path>> subdirs;
  // Errors end the loop instead of throwing; the directory is still recorded with the names
  // gathered so far.
  for (auto it = fs::directory_iterator(host, code); !code && it != fs::directory_iterator(); it.increment(code)) {
    std::string name = it->path().filename().string();
    if (!dos::IsShortName(name)) continue;
    std::string upper = dos::UpperName(name);
    // A separate code for each entry, so that one that cannot be queried is passed over without
    // ending the loop.
    std::error_code kind;
    if (it->is_directory(kind)) {
      folder.dirs.push_back(upper);
      subdirs.emplace_back(upper, it->path());
    } else if (it->is_regular_file(kind)) {
      folder.files.push_back(upper);
    }
  }
  std::sort(folder.files.begin(), folder.files.end());
  std::sort(subdirs.begin(), subdirs.end());
  out.push_back(folder);
  if (depth == 0) return;
  for (const auto& [name, path] : subdirs) Collect(path, dos + "\\" + name, depth - 1, out);
}

// Only the first folder with the side's name counts. Without one, `store` stays as it was.
void FindSide(const std::vector<Folder>& folders, const std::string& side, SideStore& store) {
  for (const Folder& folder : folders) {
    if (folder.name != side) continue;
    store.dir = folder.dos;
    // GENERAL.MIX (or GENERAL.ZIP) by preference, else the first other mix file or archive.
    store.mixName = "GENERAL";
    if (!Has(folder.files, "GENERAL.*")) {
      // The files are sorted, so this takes the first in name order. SAVEGAME.ZIP is left out
      // because it holds the side's saved games, not its mix store.
      for (const std::string& file : folder.files) {
        std::string base = file.substr(0, file.find('.'));
        if (Has({file}, "*.MIX") || (Has({file}, "*.ZIP") && base != "SAVEGAME")) {
          store.mixName = base;
          break;
        }
      }
    }
    // When both forms are there, the unpacked MIX file wins.
    store.zipped = Has(folder.files, store.mixName + ".ZIP") && !Has(folder.files, store.mixName + ".MIX");
    store.savegamesZipped = Has(folder.files, "SAVEGAME.ZIP");
    return;
  }
}

// A directory of collections COLL1, COLL2, ...; `single` tells single-player mission collections
// (SCG*, SCB* scenario files, or a name that says so) from multiplayer map collections (SCM*).
void FindCollections(const std::vector<Folder>& folders, bool single, std::string& dir, std::vector<int>& numbers,
                     bool& zipped) {
  const Folder* best = nullptr;
  // Only a score above 0 is accepted, and on a tie the earlier folder stays. Looking for
  // single-player collections, a folder SPMAPS whose COLL1 has SCG files scores 1 + 4 + 2 = 7;
  // looking for multiplayer ones, it gets 1 - 4 - 2 = -5 and is refused. A folder without any hint
  // keeps 1 and can be taken for both kinds.
  int bestScore = 0;
  for (const Folder& folder : folders) {
    if (!Has(folder.dirs, "COLL*")) continue;
    int score = 1;
    bool namedSingle = Contains(folder.name, "SP") || Contains(folder.name, "SINGL");
    bool namedMulti = Contains(folder.name, "MP") || Contains(folder.name, "MULTI");
    if (single ? namedSingle : namedMulti) score += 4;
    if (single ? namedMulti : namedSingle) score -= 4;
    for (const Folder& inner : folders) {
      if (inner.host.parent_path() != folder.host || !dos::MatchesPattern("COLL*", inner.name)) continue;
      bool singleFiles = Has(inner.files, "SCG*.*") || Has(inner.files, "SCB*.*");
      bool multiFiles = Has(inner.files, "SCM*.*");
      if (single ? singleFiles : multiFiles) score += 2;
      if (single ? multiFiles : singleFiles) score -= 2;
    }
    if (score > bestScore) best = &folder, bestScore = score;
  }
  if (!best) return;
  dir = best->dos;
  // Names such as COLL01 or COLLECT match the pattern above but give 0 here and add no number.
  for (const std::string& name : best->dirs)
    if (int n = NumberAfter(name, "COLL", "")) numbers.push_back(n);
  // Zipped when every collection is kept as an archive.
  zipped = true;
  for (const Folder& inner : folders)
    if (inner.host.parent_path() == best->host && dos::MatchesPattern("COLL*", inner.name) &&
        !Has(inner.files, "*.ZIP"))
      zipped = false;
}

}  // namespace

// `extension` includes its dot: "GAME12.DAT" with "GAME" and ".DAT" gives 12. A leading zero, a
// third digit or another extension gives 0, so 0 can stand for "no match".
int NumberAfter(const std::string& name, const std::string& prefix, const std::string& extension) {
  if (name.rfind(prefix, 0) != 0) return 0;
  std::string rest = name.substr(prefix.size());
  size_t dot = rest.find('.');
  std::string digits = rest.substr(0, dot);
  if (dot != std::string::npos && rest.substr(dot) != extension) return 0;
  if (dot == std::string::npos && !extension.empty()) return 0;
  if (digits.empty() || digits.size() > 2 || digits[0] == '0') return 0;
  for (char c : digits)
    if (c < '0' || c > '9') return 0;
  // At most two digits get here, so the conversion can neither fail nor overflow.
  return std::stoi(digits);
}

GameFolder ScanGameFolder(const fs::path& root, const std::string& dosPath) {
  std::vector<Folder> folders;
  Collect(root, dosPath, kScanDepth, folders);
  GameFolder game;
  // These point into `folders`, which must not grow or be reordered from here on.
  std::vector<const Folder*> versions;
  for (const Folder& folder : folders)
    if (Has(folder.files, "H&H.EXE")) versions.push_back(&folder);
  // The CD-ROM version has the movies or the covert operations' SC-*.* files, or says CD in its name.
  auto cdScore = [](const Folder* f) {
    return (Has(f->files, "HHMOVIES.ZIP") ? 2 : 0) + (Has(f->files, "SC-*.*") ? 2 : 0) +
           (Contains(f->name, "CD") ? 1 : 0) - (Contains(f->name, "HD") ? 1 : 0);
  };
  // HHCD with HHMOVIES.ZIP scores 2 + 1 = 3 and goes before HHHD with -1. Equal scores keep the
  // scan order.
  std::stable_sort(versions.begin(), versions.end(),
                   [&](const Folder* a, const Folder* b) { return cdScore(a) > cdScore(b); });
  // A single version directory is taken as the CD-ROM one whatever its score, and the hard disk
  // directory stays empty.
  if (!versions.empty()) game.cdromDir = versions[0]->dos;
  if (versions.size() > 1) game.harddiskDir = versions[1]->dos;

  for (const Folder& folder : folders)
    if (game.mixFilesDir.empty() && Has(folder.dirs, "AUD1")) game.mixFilesDir = folder.dos;
  FindSide(folders, "GDI", game.gdi);
  FindSide(folders, "NOD", game.nod);
  FindSide(folders, "COV", game.cov);
  FindCollections(folders, true, game.singleCollectionDir, game.singleCollections, game.singleZipped);
  FindCollections(folders, false, game.multiCollectionDir, game.multiCollections, game.multiZipped);

  // Game-data files GAME1.DAT, GAME2.ZIP, ... outside the version directories.
  for (const Folder& folder : folders) {
    if (Has(folder.files, "H&H.EXE")) continue;
    std::vector<int> numbers;
    bool zipped = true;  // when no game-data file is kept unpacked
    for (const std::string& file : folder.files) {
      int n = NumberAfter(file, "GAME", ".DAT");
      if (n) zipped = false;
      else n = NumberAfter(file, "GAME", ".ZIP");
      // GAME1.DAT beside GAME1.ZIP counts once, and the DAT file makes the whole set count as
      // unpacked.
      if (n && std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
    }
    if (numbers.empty()) continue;
    // The files come in text order, where GAME10.DAT stands before GAME2.DAT.
    std::sort(numbers.begin(), numbers.end());
    game.gameDatDir = folder.dos;
    game.gameDats = numbers;
    game.gameDatsZipped = zipped;
    break;
  }
  // Collect leaves `dirs` in the host's order, so the collection numbers are sorted only here.
  std::sort(game.singleCollections.begin(), game.singleCollections.end());
  std::sort(game.multiCollections.begin(), game.multiCollections.end());
  return game;
}

}  // namespace setup
