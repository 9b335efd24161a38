#include "stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

}  // namespace

void RemoveStaleTemporaries(int folder) {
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
