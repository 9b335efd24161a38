#include "dos/dos_name_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "dos/dos_names.h"
#include "dos/location_host.h"
#include "session/session.h"
#include "text/ascii.h"

namespace hostdos::dos {

namespace {

// The coarsest change-time granularity of the file systems a drive may be on (FAT keeps 2 seconds).
constexpr int64_t kGranularityNs = 2000000000LL;
// Folders kept at most; past that the index starts afresh.
constexpr size_t kMaxFolders = 256;

int64_t Nanoseconds(const timespec& time) { return static_cast<int64_t>(time.tv_sec) * 1000000000LL + time.tv_nsec; }

struct Folder {
  std::string key;  // Key() of the folder, for its entries' pins
  dev_t device = 0;
  ino_t inode = 0;
  int64_t changed = 0;                                 // the folder's change time when the index last knew all of it
  int64_t knownAt = 0;                                 // the (coarse) clock just before the index last read the folder
  unsigned programs = 0;                               // ProgramsRun() at that time
  std::unordered_map<std::string, std::string> names;  // DOS name in capitals -> host name
  std::unordered_map<std::string, std::string> dosNames;  // host name -> DOS name
  // The aliases given: by the prefix before "~", the highest number of each count of digits.
  std::unordered_map<std::string, std::array<unsigned, 7>> aliases;
};

constexpr unsigned kMaxAliasNumber = 999999;
// Pins are given while the table is at most this full, so that a search of it stays short.
constexpr uint32_t kMaxPins = kNamePinCount * 3 / 4;

uint64_t PinKey(const Folder& folder, std::string_view hostName) {
  uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (std::string_view part : {std::string_view(folder.key), std::string_view("\n"), hostName}) {
    for (unsigned char c : part) {
      hash ^= c;
      hash *= 1099511628211ULL;
    }
  }
  return hash == 0 ? 1 : hash;
}

// The session's pin of the entry; with `add`, a new one when it has none (nullptr when full).
NamePin* FindPin(const Folder& folder, std::string_view hostName, bool add) {
  if (!HasSession()) return nullptr;
  SessionState& session = Session();
  // Pins are never taken back: without any, there is nothing to find.
  if (!add && session.namePinsUsed == 0) return nullptr;
  uint64_t key = PinKey(folder, hostName);
  for (int probe = 0; probe < kNamePinCount; ++probe) {
    NamePin& pin = session.namePins[(key + static_cast<uint64_t>(probe)) % kNamePinCount];
    if (pin.key == key) return &pin;
    if (pin.key != 0) continue;
    if (!add || session.namePinsUsed >= kMaxPins) return nullptr;
    ++session.namePinsUsed;
    pin.key = key;
    pin.dosName[0] = '\0';
    return &pin;
  }
  return nullptr;
}

// Pins the entry's DOS name for the rest of the session.
void Pin(const Folder& folder, std::string_view hostName, const std::string& dosName) {
  NamePin* pin = FindPin(folder, hostName, true);
  if (!pin || dosName.size() >= sizeof pin->dosName) return;
  std::memcpy(pin->dosName, dosName.c_str(), dosName.size() + 1);
}

// The pinned DOS name of the entry when it has one and the name is free.
bool PinnedName(const Folder& folder, std::string_view hostName, std::string& dosName) {
  const NamePin* pin = FindPin(folder, hostName, false);
  if (!pin || pin->dosName[0] == '\0') return false;
  dosName.assign(pin->dosName, strnlen(pin->dosName, sizeof pin->dosName));
  return folder.names.count(dosName) == 0;
}

// The entry's DOS name when it can keep its own name: an 8.3 name in DOS characters, not taken.
bool OwnName(const Folder& folder, std::string_view hostName, std::string& dosName) {
  bool unmapped = false;
  std::string characters = DosCharacters(hostName, &unmapped);
  if (unmapped || !IsShortName(characters)) return false;
  dosName = UpperName(characters);
  return folder.names.count(dosName) == 0;
}

// The highest number of the aliases given that a new alias of `stem` is compared with: those whose
// prefix is the stem's start, where the stem reaches no further into the name than the prefix and
// the alias's "~N" together (the emulator's rule).
unsigned HighestAlias(const Folder& folder, const AliasStem& stem) {
  unsigned highest = 0;
  size_t compared = std::min<size_t>(8, stem.baseLength);
  for (size_t length = 1; length <= std::min<size_t>(6, stem.name.size()); ++length) {
    auto found = folder.aliases.find(stem.name.substr(0, length));
    if (found == folder.aliases.end()) continue;
    for (size_t digits = 1; digits < found->second.size(); ++digits)
      if (compared <= length + digits + 1) highest = std::max(highest, found->second[digits]);
  }
  return highest;
}

// A new alias for the host name, noted as given; "" when every number is taken.
std::string GiveAlias(Folder& folder, std::string_view hostName) {
  AliasStem stem = AliasStemOf(DosCharacters(hostName));
  for (unsigned number = HighestAlias(folder, stem) + 1; number <= kMaxAliasNumber; ++number) {
    std::string alias = AliasName(stem, number);
    if (folder.names.count(alias) != 0) continue;
    unsigned& highest = folder.aliases[AliasPrefix(stem, number)][std::to_string(number).size()];
    highest = std::max(highest, number);
    return alias;
  }
  return std::string();
}

void Add(Folder& folder, const std::string& hostName, const std::string& dosName) {
  if (dosName.empty()) return;
  folder.names.emplace(dosName, hostName);
  folder.dosNames.emplace(hostName, dosName);
}

// Notes a pinned alias ("SAVEG~10.SAV") as given, so that new aliases are numbered above it.
void NoteAlias(Folder& folder, const std::string& dosName) {
  size_t tilde = dosName.find('~');
  size_t end = dosName.find('.');
  if (tilde == std::string::npos || tilde == 0 || (end != std::string::npos && end < tilde)) return;
  std::string digits = dosName.substr(tilde + 1, end == std::string::npos ? end : end - tilde - 1);
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return;
  unsigned& highest = folder.aliases[dosName.substr(0, tilde)][digits.size()];
  highest = std::max(highest, static_cast<unsigned>(std::stoul(digits)));
}

// Names an entry that is new to the index: its pinned name, its own name, or a new alias. An alias,
// and the own name of the entry that holds the name it would have had, are pinned.
void Name(Folder& folder, const std::string& hostName, bool mayKeepOwn) {
  std::string dosName;
  if (mayKeepOwn && OwnName(folder, hostName, dosName)) {
    Add(folder, hostName, dosName);
    return;
  }
  std::string alias = GiveAlias(folder, hostName);
  if (alias.empty()) return;
  Add(folder, hostName, alias);
  Pin(folder, hostName, alias);
  auto holder = folder.names.find(UpperName(DosCharacters(hostName)));
  if (holder != folder.names.end()) Pin(folder, holder->second, holder->first);
}

std::unordered_map<std::string, Folder>& Folders() {
  static auto* folders = new std::unordered_map<std::string, Folder>;
  return *folders;
}

unsigned programsRun = 0;

int64_t CoarseNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return Nanoseconds(now);
}

// The index's key of a folder: the drive's real folder and the folder below it.
std::string Key(const HostRoot& root, std::string_view folder) { return root.real + '\n' + std::string(folder); }

// The folders found last (most commands work in one or two), so that a lookup does not build and
// hash the folder's key again. Emptied whenever a folder leaves the index.
struct RecentFolder {
  const HostRoot* root = nullptr;
  std::string real, folder;
  Folder* at = nullptr;
};
std::array<RecentFolder, 2> recentFolders;
unsigned nextRecent = 0;

void ForgetRecentFolders() {
  for (RecentFolder& recent : recentFolders) recent.at = nullptr;
}

void RememberFolder(const HostRoot& root, std::string_view folder, Folder* at) {
  RecentFolder& recent = recentFolders[nextRecent++ % recentFolders.size()];
  recent.root = &root;
  recent.real = root.real;
  recent.folder = folder;
  recent.at = at;
}

// The index's folder (nullptr when it has none) and, when `key` is given, its key.
Folder* KnownFolder(const HostRoot& root, const std::string& folder, std::string* key = nullptr) {
  for (RecentFolder& recent : recentFolders)
    if (recent.at && recent.root == &root && recent.folder == folder && recent.real == root.real) {
      if (key) *key = recent.at->key;
      return recent.at;
    }
  std::string built = Key(root, folder);
  auto at = Folders().find(built);
  if (key) *key = std::move(built);
  if (at == Folders().end()) return nullptr;
  RememberFolder(root, folder, &at->second);
  return &at->second;
}

bool Read(int folderFd, const struct stat& info, Folder& folder) {
  folder.knownAt = CoarseNow();
  int listing = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return false;
  DIR* dir = fdopendir(listing);
  if (!dir) {
    close(listing);
    return false;
  }
  folder.names.clear();
  folder.dosNames.clear();
  folder.aliases.clear();
  // Names pinned earlier in the session first; then own names, in the order the folder lists its
  // entries; then the aliases, in the same order.
  std::vector<std::string> unnamed, aliased;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string dosName;
    if (PinnedName(folder, name, dosName)) {
      Add(folder, std::string(name), dosName);
      NoteAlias(folder, dosName);
    } else {
      unnamed.emplace_back(name);
    }
  }
  closedir(dir);
  for (std::string& name : unnamed) {
    std::string dosName;
    if (OwnName(folder, name, dosName)) {
      Add(folder, name, dosName);
    } else {
      aliased.push_back(std::move(name));
    }
  }
  for (const std::string& name : aliased) Name(folder, name, false);
  folder.device = info.st_dev;
  folder.inode = info.st_ino;
  folder.changed = Nanoseconds(info.st_ctim);
  folder.programs = programsRun;
  return true;
}

// The folders (by Key) this program changes on another thread meanwhile (NoteOwnChangesBegin): their
// change time moving is its own doing, told when the changes are done.
std::unordered_map<std::string, unsigned>& OwnChanges() {
  static auto* changing = new std::unordered_map<std::string, unsigned>;
  return *changing;
}

// Whether the index of the folder still holds: the same folder, not changed since (or only by this
// program meanwhile), and either read well after its last change or no other program has run since.
bool Current(const Folder& folder, const struct stat& info) {
  if (folder.device != info.st_dev || folder.inode != info.st_ino) return false;
  if (folder.changed != Nanoseconds(info.st_ctim) && OwnChanges().count(folder.key) == 0) return false;
  return folder.programs == programsRun || folder.changed + kGranularityNs < folder.knownAt;
}

// The index of the folder, read afresh when it no longer holds; nullptr when it cannot be read.
const Folder* CurrentFolder(const HostRoot& root, const std::string& folder, int folderFd) {
  struct stat info;
  if (fstat(folderFd, &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
  auto& folders = Folders();
  std::string key;
  Folder* known = KnownFolder(root, folder, &key);
  if (!known || !Current(*known, info)) {
    if (!known) {
      if (folders.size() >= kMaxFolders) {
        folders.clear();
        ForgetRecentFolders();
      }
      known = &folders.emplace(key, Folder{}).first->second;
      known->key = key;
      RememberFolder(root, folder, known);
    }
    if (!Read(folderFd, info, *known)) {
      folders.erase(key);
      ForgetRecentFolders();
      return nullptr;
    }
  }
  known->programs = programsRun;  // checked since the last program ran
  return known;
}

}  // namespace

bool IndexedHostName(const HostRoot& root, const std::string& folder, int folderFd, const std::string& upperName,
                     std::string& hostName) {
  const Folder* index = CurrentFolder(root, folder, folderFd);
  if (!index) return false;
  auto found = index->names.find(upperName);
  if (found == index->names.end()) return false;
  hostName = found->second;
  return true;
}

std::string NewHostName(const HostRoot& root, const std::string& folder, const std::string& name) {
  std::string given = HostCharacters(name);
  const Folder* known = KnownFolder(root, folder);
  if (!known || known->dosNames.count(given) == 0) return given;
  for (const std::string& candidate : {UpperName(given), ascii::Lower(given)})
    if (known->dosNames.count(candidate) == 0) return candidate;
  return std::string();
}

bool IndexedEntries(const HostRoot& root, const std::string& folder, int folderFd, std::vector<IndexedEntry>& entries) {
  const Folder* index = CurrentFolder(root, folder, folderFd);
  if (!index) return false;
  entries.clear();
  entries.reserve(index->names.size());
  for (const auto& [dosName, hostName] : index->names) entries.push_back({dosName, hostName});
  return true;
}

namespace {

struct NamedChange {
  std::string_view hostEntry;
  bool present;
};

// Notes entries of one folder (that of `entry`) that this program added or removed, then the change
// time they left.
void NoteChanges(const Location& entry, const std::vector<NamedChange>& changes) {
  const HostRoot* root = DriveRoot(entry.drive);
  if (!root || entry.isDevice) return;
  Folder* known = KnownFolder(*root, entry.hostFolder);
  if (!known) return;
  Folder& folder = *known;
  Fd owned;
  int folderFd = -1;
  struct stat info;
  // An index not checked since another program ran is read again at its next use.
  if (folder.programs != programsRun || OpenFolderBeneath(*root, entry.hostFolder, owned, folderFd) != 0 ||
      fstat(folderFd, &info) != 0 || folder.device != info.st_dev || folder.inode != info.st_ino) {
    std::string key = folder.key;
    Folders().erase(key);
    ForgetRecentFolders();
    return;
  }
  for (const NamedChange& change : changes) {
    // The other entries keep their names: a twin keeps its alias while this program runs.
    std::string name(HostLeaf(change.hostEntry));
    auto known = folder.dosNames.find(name);
    if (!change.present && known != folder.dosNames.end()) {
      folder.names.erase(known->second);
      folder.dosNames.erase(known);
    } else if (change.present && known == folder.dosNames.end()) {
      std::string dosName;
      if (PinnedName(folder, name, dosName)) {
        Add(folder, name, dosName);
      } else {
        Name(folder, name, true);
      }
    }
  }
  // The index knows the folder as this program left it; knownAt stays, so once another program has
  // run, a change in the same moment as this one is not taken on trust.
  folder.changed = Nanoseconds(info.st_ctim);
}

}  // namespace

void NoteFolderChange(const Location& entry, bool present) { NoteChanges(entry, {{entry.hostEntry, present}}); }

void NoteRename(const Location& source, const Location& target) {
  if (source.drive == target.drive && source.hostFolder == target.hostFolder && !target.isDevice) {
    NoteChanges(source, {{source.hostEntry, false}, {target.hostEntry, true}});
    return;
  }
  NoteFolderChange(source, false);
  NoteFolderChange(target, true);
}

void NoteOwnChangesBegin(const Location& entry) {
  if (const HostRoot* root = DriveRoot(entry.drive)) ++OwnChanges()[Key(*root, entry.hostFolder)];
}

void NoteOwnChangesEnd(const Location& entry, const std::vector<std::string>& madeEntries, bool whole) {
  const HostRoot* root = DriveRoot(entry.drive);
  if (!root) return;
  std::string key = Key(*root, entry.hostFolder);
  auto changing = OwnChanges().find(key);
  if (changing != OwnChanges().end() && --changing->second == 0) OwnChanges().erase(changing);
  if (!whole) {
    Folders().erase(key);
    return;
  }
  std::vector<NamedChange> changes;
  changes.reserve(madeEntries.size());
  for (const std::string& made : madeEntries) changes.push_back({made, true});
  NoteChanges(entry, changes);
}

void NoteProgramRan() {
  ++programsRun;
  ForgetHeldFolders();
}

void ForgetNameIndex() {
  Folders().clear();
  ForgetRecentFolders();
}

}  // namespace hostdos::dos
