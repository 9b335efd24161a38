#include "dos/new_file_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <utility>

namespace hostdos::dos {

namespace {

// The temporary names of new files: ".hostdos-new-PID-N-TIME", the writer's process id, a count of
// its own and the time it was made.
constexpr char kPrefix[] = ".hostdos-new-";

// Seconds a temporary may wait between being made and its writer's lock.
constexpr long kClaimTime = 2;

// Batches of this many files at most are committed file by file.
constexpr size_t kCommittedOneByOne = 4;

// Whether the file system makes files without a name: found out by the first file of a run.
enum Unnamed : int { kUnknown, kWorks, kFails };
std::atomic<int> unnamed{kUnknown};

std::string TemporaryName() {
  static std::atomic<unsigned> counter{0};
  char text[64];
  std::snprintf(text, sizeof text, "%s%d-%u-%ld", kPrefix, static_cast<int>(::getpid()),
                counter.fetch_add(1, std::memory_order_relaxed), static_cast<long>(::time(nullptr)));
  return text;
}

// Gives the file open on `fd` a fresh temporary name in `folder` and takes the writer's lock on it
// first, so that no sweep takes it for a leftover. Returns an errno value.
int LinkTemporary(int fd, int folder, std::string& name) {
  ::flock(fd, LOCK_EX | LOCK_NB);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryName();
    int failure = NameUnnamedFile(fd, folder, name.c_str());
    if (failure != EEXIST) return failure;
  }
  return EEXIST;
}

// The process id of a temporary name, or 0 for any other name; `made` gets its time.
long OwnerOf(const char* name, long& made) {
  constexpr size_t length = sizeof kPrefix - 1;
  if (std::strncmp(name, kPrefix, length) != 0) return 0;
  char* end = nullptr;
  long pid = std::strtol(name + length, &end, 10);
  if (pid <= 0 || !end || *end != '-') return 0;
  const char* time = std::strchr(end + 1, '-');
  made = time ? std::strtol(time + 1, nullptr, 10) : 0;
  return pid;
}

// Whether a writer holds the lock on the temporary: its process still writes it.
bool Claimed(int folder, const char* name) {
  int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;  // whatever it is, it is left alone
  bool claimed = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return claimed;
}

// Whether the folder was swept already under the folder hold in force: one command writes many
// files into one folder, and a sweep reads all of it.
bool SweptAlready(int folder) {
  static unsigned sweptIn = 0;
  static auto* swept = new std::set<std::pair<dev_t, ino_t>>;
  unsigned hold = FolderHoldNumber();
  struct stat info;
  if (hold == 0 || ::fstat(folder, &info) != 0) return false;
  if (hold != sweptIn) {
    swept->clear();
    sweptIn = hold;
  }
  return !swept->emplace(info.st_dev, info.st_ino).second;
}

}  // namespace

NewHostFile& NewHostFile::operator=(NewHostFile&& other) noexcept {
  if (this != &other) {
    Drop();
    fd_ = std::move(other.fd_);
    folder_ = std::move(other.folder_);
    named_ = std::move(other.named_);
    other.named_.clear();
  }
  return *this;
}

int NewHostFile::Make(int folder) {
  Drop();
  if (unnamed.load(std::memory_order_relaxed) != kFails) {
    int failure = MakeUnnamedFile(folder, fd_);
    if (failure == 0) {
      int unknown = kUnknown;
      unnamed.compare_exchange_strong(unknown, kWorks, std::memory_order_relaxed);
      return 0;
    }
    if (failure != EOPNOTSUPP) return failure;
    unnamed.store(kFails, std::memory_order_relaxed);
  }
  // Where files cannot be made without a name: a temporary name, locked at once.
  int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return errno;
  Fd held(copy);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryName();
    int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    fd_ = Fd(fd);
    folder_ = std::move(held);
    named_ = std::move(name);
    return 0;
  }
  return EEXIST;
}

int NewHostFile::Name(int folder, const char* leaf, bool replace) {
  if (!named_.empty()) {
    if (::renameat2(folder, named_.c_str(), folder, leaf, replace ? 0 : RENAME_NOREPLACE) != 0) return errno;
    named_.clear();
    folder_ = Fd();
    return 0;
  }
  if (!replace) return NameUnnamedFile(fd_.Get(), folder, leaf);
  // A name is replaced only by a rename: the file takes a temporary name for that moment. A power
  // cut then leaves it, and the next sweep of the folder removes it.
  std::string temporary;
  if (int failure = LinkTemporary(fd_.Get(), folder, temporary)) return failure;
  if (::renameat(folder, temporary.c_str(), folder, leaf) != 0) {
    int failure = errno;
    ::unlinkat(folder, temporary.c_str(), 0);
    return failure;
  }
  return 0;
}

void NewHostFile::Drop() {
  if (!named_.empty()) ::unlinkat(folder_.Get(), named_.c_str(), 0);
  named_.clear();
  folder_ = Fd();
  fd_ = Fd();
}

void SweepNewFileLeftovers(int folder) {
  if (SweptAlready(folder)) return;
  int copy = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) return;
  DIR* dir = ::fdopendir(copy);
  if (!dir) {
    ::close(copy);
    return;
  }
  std::vector<std::string> stale;
  long now = static_cast<long>(::time(nullptr));
  while (dirent* entry = ::readdir(dir)) {
    long made = 0;
    long pid = OwnerOf(entry->d_name, made);
    if (pid == 0 || pid == ::getpid()) continue;
    // A process of that id may be another one by now: only the lock tells that a writer lives.
    bool gone = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    if (!gone && (now - made < kClaimTime || Claimed(folder, entry->d_name))) continue;
    struct stat info;
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) ::unlinkat(folder, name.c_str(), 0);
}

bool CommitNewFiles(const std::vector<int>& files) {
  // A few files are committed each by itself (fsync), so a single copy writes back only its own
  // data. Many are committed with one commit of each file system they are on (syncfs): an fsync per
  // file costs a flush of the disk's cache each, and a journal commit each whenever the file's
  // writeback ended after the previous commit, which on a busy disk is most of them.
  if (files.size() <= kCommittedOneByOne) {
    for (int fd : files)
      if (::fsync(fd) != 0) return false;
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

void UseTemporaryNames(bool named) { unnamed.store(named ? kFails : kUnknown, std::memory_order_relaxed); }

}  // namespace hostdos::dos
