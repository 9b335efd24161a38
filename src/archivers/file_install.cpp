#include "file_install.h"

#include "dos/host_beneath.h"
#include "dos/kill_point.h"
#include "dos/location_host.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archivers {

namespace dos = hostdos::dos;

namespace {

ExtractStatus CreateFailure(int error) {
  return error == ENOSPC || error == EDQUOT ? ExtractStatus::DiskFull : ExtractStatus::WriteError;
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
    dos::SweepNewFileLeftovers(folder.fd);
    swept = folder.owned ? -1 : folder.fd;
    sweptIn = dos::FolderHoldNumber();
  }
  dos::FileChangePoint("extract", folder.leaf);
  return true;
}

ExtractStatus FillNewFile(int folder, time_t mtime, const std::function<ExtractStatus(int fd)>& fill,
                          dos::NewHostFile& file) {
  if (int failure = file.Make(folder)) return CreateFailure(failure);
  ExtractStatus status = fill(file.Get());
  struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
  if (status == ExtractStatus::Ok && mtime > 0) ::futimens(file.Get(), times);
  return status;
}

ExtractStatus NameFilled(const InstallFolder& folder, dos::NewHostFile file, bool mayReplace) {
  dos::FileChangePoint("install", folder.leaf);
  int failure = file.Name(folder.fd, folder.leaf.c_str(), false);
  if (failure == EEXIST) {
    if (!mayReplace) return ExtractStatus::Exists;
    failure = file.Name(folder.fd, folder.leaf.c_str(), true);
  }
  return failure == 0 ? ExtractStatus::Ok : CreateFailure(failure);
}

bool CommitInstalledFiles(uint8_t drive) {
  // The drive's folder is held as O_PATH, which syncfs refuses: it needs a descriptor opened for
  // reading.
  const dos::HostRoot* root = dos::DriveRoot(drive);
  dos::Fd folder;
  return root && dos::OpenBeneath(*root, "", O_RDONLY | O_DIRECTORY, folder) == 0 && ::syncfs(folder.Get()) == 0;
}

}  // namespace archivers
