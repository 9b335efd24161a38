#include "stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dos/host_beneath.h"

namespace archivers {

namespace {

// The process id of a temporary name of ours, or 0 for any other name; `made` gets the time in it.
long OwnerOf(const char* name, long& made) {
  const char* prefixes[] = {".pkzip-", ".pkunzip-"};
  for (const char* prefix : prefixes) {
    size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0) continue;
    char* end = nullptr;
    long pid = std::strtol(name + length, &end, 10);
    if (pid <= 0 || !end || *end != '-') return 0;
    const char* time = std::strchr(end + 1, '-');
    made = time ? std::strtol(time + 1, nullptr, 10) : 0;
    return pid;
  }
  return 0;
}

// Seconds a temporary may wait between being made and its writer's lock.
constexpr long kClaimTime = 2;

// Whether a writer holds the lock on the temporary: its process still writes it.
bool Claimed(int folder, const char* name) {
  int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;  // whatever it is, it is left alone
  bool claimed = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return claimed;
}

// Whether the folder was swept already under the folder hold in force: one run writes many files
// into one folder, and a sweep reads all of it.
bool SweptAlready(int folder) {
  static unsigned sweptIn = 0;
  static auto* swept = new std::set<std::pair<dev_t, ino_t>>;
  unsigned hold = hostdos::dos::FolderHoldNumber();
  struct stat info;
  if (hold == 0 || ::fstat(folder, &info) != 0) return false;
  if (hold != sweptIn) {
    swept->clear();
    sweptIn = hold;
  }
  return !swept->emplace(info.st_dev, info.st_ino).second;
}

}  // namespace

void ClaimTemporary(int fd) { ::flock(fd, LOCK_EX | LOCK_NB); }

void RemoveStaleTemporaries(int folder) {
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
    bool gone = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    if (!gone && (now - made < kClaimTime || Claimed(folder, entry->d_name))) continue;
    struct stat info;
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) ::unlinkat(folder, name.c_str(), 0);
}

}  // namespace archivers
