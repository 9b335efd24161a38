#include "dos/dos_name_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

#include <ctime>
#include <unordered_map>

#include "dos/dos_names.h"

namespace hostdos::dos {

namespace {

// The coarsest change-time granularity of the file systems a drive may be on (FAT keeps 2 seconds).
constexpr int64_t kGranularityNs = 2000000000LL;
// Folders kept at most; past that the index starts afresh.
constexpr size_t kMaxFolders = 256;

int64_t Nanoseconds(const timespec& time) { return static_cast<int64_t>(time.tv_sec) * 1000000000LL + time.tv_nsec; }

struct Folder {
  dev_t device = 0;
  ino_t inode = 0;
  int64_t changed = 0;    // the folder's change time when the index last knew all of it
  int64_t knownAt = 0;    // the (coarse) clock just before the index last read the folder
  unsigned programs = 0;  // ProgramsRun() at that time
  bool caseTwins = false; // two entries differ only in case
  std::unordered_map<std::string, std::string> names;  // 8.3 name in capitals -> host name
};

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
  folder.caseTwins = false;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (!IsShortName(name)) continue;
    auto [at, added] = folder.names.emplace(UpperName(name), std::string(name));
    if (!added) folder.caseTwins = true;
  }
  closedir(dir);
  folder.device = info.st_dev;
  folder.inode = info.st_ino;
  folder.changed = Nanoseconds(info.st_ctim);
  folder.programs = programsRun;
  return true;
}

// Whether the index of the folder still holds: the same folder, not changed since, and either read
// well after its last change or no other program has run since.
bool Current(const Folder& folder, const struct stat& info) {
  if (folder.device != info.st_dev || folder.inode != info.st_ino || folder.changed != Nanoseconds(info.st_ctim))
    return false;
  return folder.programs == programsRun || folder.changed + kGranularityNs < folder.knownAt;
}

}  // namespace

bool IndexedHostName(const HostRoot& root, const std::string& folder, int folderFd, const std::string& upperName,
                     std::string& hostName) {
  struct stat info;
  if (fstat(folderFd, &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  auto& folders = Folders();
  std::string key = Key(root, folder);
  auto at = folders.find(key);
  if (at == folders.end() || !Current(at->second, info)) {
    if (at == folders.end()) {
      if (folders.size() >= kMaxFolders) folders.clear();
      at = folders.emplace(key, Folder{}).first;
    }
    if (!Read(folderFd, info, at->second)) {
      folders.erase(at);
      return false;
    }
  }
  at->second.programs = programsRun;  // checked since the last program ran
  auto found = at->second.names.find(upperName);
  if (found == at->second.names.end()) return false;
  hostName = found->second;
  return true;
}

void NoteFolderChange(const Location& entry, bool present) {
  const HostRoot* root = DriveRoot(entry.drive);
  if (!root || entry.isDevice) return;
  auto& folders = Folders();
  auto at = folders.find(Key(*root, entry.hostFolder));
  if (at == folders.end()) return;
  std::string_view hostName = HostLeaf(entry.hostEntry);
  Folder& folder = at->second;
  Fd owned;
  int folderFd = -1;
  struct stat info;
  // An index not checked since another program ran is read again at its next use, as is one where
  // names differ only in case (a removal may uncover another entry).
  if (folder.programs != programsRun || folder.caseTwins ||
      OpenFolderBeneath(*root, entry.hostFolder, owned, folderFd) != 0 || fstat(folderFd, &info) != 0 ||
      folder.device != info.st_dev || folder.inode != info.st_ino) {
    folders.erase(at);
    return;
  }
  if (IsShortName(hostName)) {
    std::string upper = UpperName(hostName);
    if (present) {
      folder.names.emplace(upper, std::string(hostName));
    } else {
      auto found = folder.names.find(upper);
      if (found != folder.names.end() && found->second == hostName) folder.names.erase(found);
    }
  }
  // The index knows the folder as this program left it; knownAt stays, so once another program has
  // run, a change in the same moment as this one is not taken on trust.
  folder.changed = Nanoseconds(info.st_ctim);
}

void NoteProgramRan() {
  ++programsRun;
  ForgetHeldFolders();
}

void ForgetNameIndex() { Folders().clear(); }

}  // namespace hostdos::dos
