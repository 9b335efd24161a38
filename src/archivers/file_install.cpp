#include "file_install.h"

#include "dos/kill_point.h"
#include "stale_temporaries.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

// A fresh file of a name no other file has, in `parent`.
int CreateTemporary(int parent, std::string& name) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char text[48];
    std::snprintf(text, sizeof text, ".pkunzip-%d-%u-%ld", static_cast<int>(::getpid()), counter++,
                  static_cast<long>(::time(nullptr)));
    int fd = ::openat(parent, text, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) {
      name = text;
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

ExtractStatus InstallFile(const dos::Location& target, time_t mtime, const std::function<ExtractStatus(int fd)>& fill) {
  const dos::HostRoot* root = dos::DriveRoot(target.drive);
  size_t slash = target.hostEntry.rfind('/');
  std::string leaf = target.hostEntry.substr(slash == std::string::npos ? 0 : slash + 1);
  dos::Fd owned;
  int folder = -1;
  if (!root || target.isDevice || leaf.empty() || leaf == "." || leaf == ".." ||
      dos::OpenFolderBeneath(*root, slash == std::string::npos ? std::string() : target.hostEntry.substr(0, slash),
                             owned, folder) != 0) {
    return ExtractStatus::WriteError;
  }
  std::string temp;
  RemoveStaleTemporaries(folder);
  dos::FileChangePoint("extract", leaf);
  int fd = CreateTemporary(folder, temp);
  if (fd < 0) return CreateFailure(errno);
  ExtractStatus status = fill(fd);
  if (status == ExtractStatus::Ok) {
    ::fchmod(fd, NewFileMode());
    struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    if (mtime > 0) ::futimens(fd, times);
  }
  if (::close(fd) != 0 && status == ExtractStatus::Ok) status = CreateFailure(errno);
  if (status == ExtractStatus::Ok) dos::FileChangePoint("install", leaf);
  if (status == ExtractStatus::Ok && ::renameat(folder, temp.c_str(), folder, leaf.c_str()) != 0) {
    status = ExtractStatus::WriteError;
  }
  if (status != ExtractStatus::Ok) ::unlinkat(folder, temp.c_str(), 0);
  return status;
}

void CommitInstalledFiles(uint8_t drive) {
  const dos::HostRoot* root = dos::DriveRoot(drive);
  if (root) ::syncfs(root->fd.Get());
}

}  // namespace archivers
