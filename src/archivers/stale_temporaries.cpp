#include "stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dos/host_beneath.h"

namespace archivers {

namespace {

// The process id of a temporary name of ours, or 0 for any other name.
long OwnerOf(const char* name) {
  const char* prefixes[] = {".pkzip-", ".pkunzip-"};
  for (const char* prefix : prefixes) {
    size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0) continue;
    char* end = nullptr;
    long pid = std::strtol(name + length, &end, 10);
    return pid > 0 && end && *end == '-' ? pid : 0;
  }
  return 0;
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
  while (dirent* entry = ::readdir(dir)) {
    long pid = OwnerOf(entry->d_name);
    if (pid == 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    struct stat info;
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) ::unlinkat(folder, name.c_str(), 0);
}

}  // namespace archivers
