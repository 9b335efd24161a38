#include "file_install.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archivers {

namespace {

mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ExtractStatus InstallFile(const std::string& hostDir, const std::string& finalPath, time_t mtime,
                          const std::function<ExtractStatus(int fd)>& fill) {
  if (finalPath.size() <= hostDir.size() + 1 || finalPath.compare(0, hostDir.size(), hostDir) != 0 ||
      finalPath[hostDir.size()] != '/' || finalPath.find('/', hostDir.size() + 1) != std::string::npos) {
    return ExtractStatus::WriteError;
  }
  std::string temp = hostDir + "/.pkunzip-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno == ENOSPC || errno == EDQUOT ? ExtractStatus::DiskFull : ExtractStatus::WriteError;
  ExtractStatus status = fill(fd);
  if (status == ExtractStatus::Ok) {
    ::fchmod(fd, NewFileMode());
    struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    if (mtime > 0) ::futimens(fd, times);
  }
  if (::close(fd) != 0 && status == ExtractStatus::Ok) {
    status = errno == ENOSPC || errno == EDQUOT ? ExtractStatus::DiskFull : ExtractStatus::WriteError;
  }
  if (status == ExtractStatus::Ok && ::rename(temp.c_str(), finalPath.c_str()) != 0) {
    status = ExtractStatus::WriteError;
  }
  if (status != ExtractStatus::Ok) ::unlink(temp.c_str());
  return status;
}

}  // namespace archivers
