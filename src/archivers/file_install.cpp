#include "file_install.h"

#include "dos/host_beneath.h"
#include "dos/kill_point.h"
#include "stale_temporaries.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace archivers {

namespace dos = hostdos::dos;

namespace {

// The mode of a new file under the process's umask, asked once: umask can only be read by setting it.
mode_t NewFileMode() {
  static const mode_t mode = [] {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

ExtractStatus CreateFailure(int error) {
  return error == ENOSPC || error == EDQUOT ? ExtractStatus::DiskFull : ExtractStatus::WriteError;
}

// A name no other file has yet, for a file of this process in a folder (removed by the sweep for
// temporaries when a killed run left it).
std::string TemporaryName() {
  static unsigned counter = 0;
  char text[48];
  std::snprintf(text, sizeof text, ".pkunzip-%d-%u-%ld", static_cast<int>(::getpid()), counter++, static_cast<long>(::time(nullptr)));
  return text;
}

// A fresh file of a name no other file has, in `parent`.
int CreateTemporary(int parent, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryName();
    int fd = ::openat(parent, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ClaimTemporary(fd);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Whether files can be made without a name and named once whole (O_TMPFILE and linkat): known after
// the first try, per run.
enum class Unnamed { Unknown, Works, Fails };
Unnamed unnamed = Unnamed::Unknown;

// Gives the unnamed file `fd` the name `leaf` in `folder`; errno tells why not (EEXIST: the name is
// taken, it is never replaced).
bool NameFile(int fd, int folder, const char* leaf) {
  errno = dos::NameUnnamedFile(fd, folder, leaf);
  return errno == 0;
}

ExtractStatus FillAndStamp(int fd, time_t mtime, const std::function<ExtractStatus(int fd)>& fill) {
  ExtractStatus status = fill(fd);
  struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
  if (status == ExtractStatus::Ok && mtime > 0) ::futimens(fd, times);
  return status;
}

// Names the filled unnamed file `leaf`, whose data is on the disk already, replacing a file of that
// name only with `mayReplace`, and closes it. Nothing when it cannot be named here while that is not
// known yet.
std::optional<ExtractStatus> NameUnnamed(int folder, const std::string& leaf, dos::Fd& file, bool mayReplace) {
  dos::FileChangePoint("install", leaf);
  if (NameFile(file.Get(), folder, leaf.c_str())) {
    unnamed = Unnamed::Works;
    file = dos::Fd();
    return ExtractStatus::Ok;
  }
  if (errno != EEXIST) {
    if (unnamed == Unnamed::Works) return CreateFailure(errno);
    unnamed = Unnamed::Fails;  // it cannot be named here: files go by a temporary name instead
    return std::nullopt;
  }
  unnamed = Unnamed::Works;
  if (!mayReplace) return ExtractStatus::Exists;
  // The existing file is replaced in one rename by the whole new one, named for a moment by a
  // temporary name.
  std::string temp;
  ClaimTemporary(file.Get());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = TemporaryName();
    if (NameFile(file.Get(), folder, temp.c_str())) break;
    if (errno != EEXIST) return CreateFailure(errno);
    temp.clear();
  }
  if (temp.empty() || ::renameat(folder, temp.c_str(), folder, leaf.c_str()) != 0) {
    if (!temp.empty()) ::unlinkat(folder, temp.c_str(), 0);
    return ExtractStatus::WriteError;
  }
  return ExtractStatus::Ok;
}

// The file is made unnamed in the folder and named only when whole: a kill at any moment leaves no
// trace of it, or the whole file. Nothing when files cannot be made so here.
std::optional<ExtractStatus> InstallUnnamed(int folder, const std::string& leaf, time_t mtime, bool mayReplace,
                                            const std::function<ExtractStatus(int fd)>& fill) {
  dos::Fd file;
  if (int failure = dos::MakeUnnamedFile(folder, file)) {
    if (failure == EOPNOTSUPP) {
      unnamed = Unnamed::Fails;
      return std::nullopt;
    }
    return CreateFailure(failure);
  }
  ExtractStatus status = FillAndStamp(file.Get(), mtime, fill);
  if (status != ExtractStatus::Ok) return status;
  // The name comes only once the data is on the disk: a power cut never leaves a short file under it.
  if (::fdatasync(file.Get()) != 0) return CreateFailure(errno);
  return NameUnnamed(folder, leaf, file, mayReplace);
}

// The file is made under a temporary name and renamed when whole, where unnamed files cannot be made.
ExtractStatus InstallNamed(int folder, const std::string& leaf, time_t mtime, bool mayReplace,
                           const std::function<ExtractStatus(int fd)>& fill) {
  std::string temp;
  int fd = CreateTemporary(folder, temp);
  if (fd < 0) return CreateFailure(errno);
  ExtractStatus status = fill(fd);
  if (status == ExtractStatus::Ok) {
    ::fchmod(fd, NewFileMode());
    struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    if (mtime > 0) ::futimens(fd, times);
  }
  if (status == ExtractStatus::Ok && ::fdatasync(fd) != 0) status = CreateFailure(errno);
  if (::close(fd) != 0 && status == ExtractStatus::Ok) status = CreateFailure(errno);
  if (status == ExtractStatus::Ok) {
    dos::FileChangePoint("install", leaf);
    if (::renameat2(folder, temp.c_str(), folder, leaf.c_str(), mayReplace ? 0 : RENAME_NOREPLACE) != 0) {
      status = errno == EEXIST ? ExtractStatus::Exists : ExtractStatus::WriteError;
    }
  }
  if (status != ExtractStatus::Ok) ::unlinkat(folder, temp.c_str(), 0);
  return status;
}

}  // namespace

bool OpenInstallFolder(const dos::Location& target, InstallFolder& folder) {
  const dos::HostRoot* root = dos::DriveRoot(target.drive);
  size_t slash = target.hostEntry.rfind('/');
  folder.leaf = target.hostEntry.substr(slash == std::string::npos ? 0 : slash + 1);
  folder.owned = dos::Fd();
  if (!root || target.isDevice || folder.leaf.empty() || folder.leaf == "." || folder.leaf == ".." ||
      dos::OpenFolderBeneath(*root, slash == std::string::npos ? std::string() : target.hostEntry.substr(0, slash),
                             folder.owned, folder.fd) != 0) {
    return false;
  }
  // Members of one folder follow each other: its held descriptor says it was swept in this run.
  static int swept = -1;
  static unsigned sweptIn = 0;
  if (folder.owned || folder.fd != swept || dos::FolderHoldNumber() != sweptIn) {
    RemoveStaleTemporaries(folder.fd);
    swept = folder.owned ? -1 : folder.fd;
    sweptIn = dos::FolderHoldNumber();
  }
  dos::FileChangePoint("extract", folder.leaf);
  return true;
}

ExtractStatus InstallFile(const dos::Location& target, time_t mtime, bool mayReplace,
                          const std::function<ExtractStatus(int fd)>& fill) {
  InstallFolder folder;
  if (!OpenInstallFolder(target, folder)) return ExtractStatus::WriteError;
  if (unnamed != Unnamed::Fails) {
    if (std::optional<ExtractStatus> status = InstallUnnamed(folder.fd, folder.leaf, mtime, mayReplace, fill))
      return *status;
  }
  return InstallNamed(folder.fd, folder.leaf, mtime, mayReplace, fill);
}

bool UnnamedFilesWork() { return unnamed == Unnamed::Works; }

ExtractStatus FillUnnamed(int folder, time_t mtime, const std::function<ExtractStatus(int fd)>& fill, dos::Fd& file) {
  if (int failure = dos::MakeUnnamedFile(folder, file)) return CreateFailure(failure);
  return FillAndStamp(file.Get(), mtime, fill);
}

ExtractStatus NameFilled(const InstallFolder& folder, dos::Fd file, bool mayReplace) {
  std::optional<ExtractStatus> status = NameUnnamed(folder.fd, folder.leaf, file, mayReplace);
  return status ? *status : ExtractStatus::WriteError;
}

bool CommitFilledFiles(const std::vector<int>& files) {
  constexpr size_t kCommittedOneByOne = 4;
  if (files.size() <= kCommittedOneByOne) {
    for (int fd : files)
      if (::fdatasync(fd) != 0) return false;
    return true;
  }
  std::vector<dev_t> committed;
  for (int fd : files) {
    struct stat info;
    if (::fstat(fd, &info) != 0) return false;
    if (std::find(committed.begin(), committed.end(), info.st_dev) != committed.end()) continue;
    if (::syncfs(fd) != 0) return false;
    committed.push_back(info.st_dev);
  }
  return true;
}

void UseNamedTemporaries(bool named) { unnamed = named ? Unnamed::Fails : Unnamed::Unknown; }

bool CommitInstalledFiles(uint8_t drive) {
  // The drive's folder is held as O_PATH, which syncfs refuses: it needs a descriptor opened for
  // reading.
  const dos::HostRoot* root = dos::DriveRoot(drive);
  dos::Fd folder;
  return root && dos::OpenBeneath(*root, "", O_RDONLY | O_DIRECTORY, folder) == 0 && ::syncfs(folder.Get()) == 0;
}

}  // namespace archivers
