#include "file_install.h"

#include <sys/stat.h>

#include <cerrno>

namespace archivers {

namespace dos = hostdos::dos;

namespace {

ExtractStatus CreateFailure(int error) {
  return error == ENOSPC || error == EDQUOT ? ExtractStatus::DiskFull : ExtractStatus::WriteError;
}

}  // namespace

bool OpenInstallFolder(const dos::Location& target, InstallFolder& folder) { return folder.Open(target, "extract"); }

ExtractStatus FillNewFile(const InstallFolder& folder, time_t mtime, const std::function<ExtractStatus(int fd)>& fill,
                          dos::NewHostFile& file) {
  if (int failure = folder.Make(file)) return CreateFailure(failure);
  ExtractStatus status = fill(file.Get());
  struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
  if (status == ExtractStatus::Ok && mtime > 0) ::futimens(file.Get(), times);
  return status;
}

ExtractStatus NameFilled(const InstallFolder& folder, dos::NewHostFile file, bool mayReplace) {
  int failure = folder.Name(file, mayReplace, "install");
  if (failure == EEXIST && !mayReplace) return ExtractStatus::Exists;
  return failure == 0 ? ExtractStatus::Ok : CreateFailure(failure);
}

bool CommitInstalledFiles(uint8_t drive) { return dos::CommitDrive(drive); }

}  // namespace archivers
