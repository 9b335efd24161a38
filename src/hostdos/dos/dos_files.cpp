#include "dos/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "dos/dos_attributes.h"
#include "dos/dos_names.h"
#include "dos/dos_paths.h"
#include "session/session.h"

namespace hostdos::dos {

namespace {

// NUL, with any extension and in any directory, is the null device.
bool IsNullDevice(const Location& where) {
  if (where.name.empty()) return false;
  std::string base = UpperName(where.name.substr(0, where.name.find('.')));
  return base == "NUL";
}

uint16_t ResolveFile(std::string_view path, Location& where) {
  uint16_t error = Resolve(path, where);
  if (error) return error;
  if (where.name.empty() || HasWildcards(where.name)) return kPathNotFound;
  return kOk;
}

void PackTime(time_t when, uint16_t& time, uint16_t& date) {
  tm local{};
  localtime_r(&when, &local);
  int year = local.tm_year + 1900;
  if (year < 1980) {
    time = 0;
    date = (1 << 5) | 1;
    return;
  }
  time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  date = static_cast<uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

uint16_t OpenHost(const std::string& hostPath, int flags, int& handle) {
  int fd = open(hostPath.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return FromErrno(errno);
  handle = fd;
  return kOk;
}

uint16_t CreateAt(std::string_view path, uint8_t attributes, int& handle, bool mustBeNew) {
  Location where;
  uint16_t error = ResolveFile(path, where);
  if (error) return error;
  if (IsNullDevice(where)) return OpenHost("/dev/null", O_RDWR, handle);
  if (where.exists) {
    if (mustBeNew) return kFileExists;
    uint8_t current = 0;
    if (where.isDirectory || !ReadHostAttributes(where.hostPath, current) || (current & kReadOnly))
      return kAccessDenied;
  } else if (!IsShortName(where.name)) {
    return kPathNotFound;
  }
  error = OpenHost(where.hostPath, O_RDWR | O_CREAT | O_TRUNC, handle);
  if (error) return error;
  // The attributes are set after the descriptor is open, so a file created read-only can still be
  // written through that handle, as on DOS.
  WriteHostAttributes(where.hostPath, static_cast<uint8_t>(attributes | kArchive));
  return kOk;
}

}  // namespace

uint16_t SelectDrive(uint8_t drive) {
  SessionState& session = Session();
  if (drive >= kDriveCount || !session.drives[drive].mounted) return kInvalidDrive;
  session.currentDrive = drive;
  return kOk;
}

uint8_t CurrentDrive() { return Session().currentDrive; }

uint16_t GetCurrentDirectory(uint8_t drive, std::string& dir) {
  SessionState& session = Session();
  uint8_t index = drive == 0 ? session.currentDrive : static_cast<uint8_t>(drive - 1);
  if (index >= kDriveCount || !session.drives[index].mounted) return kInvalidDrive;
  dir = session.drives[index].currentDir;
  return kOk;
}

uint16_t ChangeDirectory(std::string_view path) {
  if (path.empty()) return kPathNotFound;
  Location where;
  uint16_t error = ResolveDirectory(path, where);
  if (error) return error;
  Drive& drive = Session().drives[where.drive];
  if (where.dosDir.size() >= sizeof drive.currentDir) return kPathNotFound;
  std::copy(where.dosDir.begin(), where.dosDir.end(), drive.currentDir);
  drive.currentDir[where.dosDir.size()] = '\0';
  return kOk;
}

uint16_t MakeDirectory(std::string_view path) {
  Location where;
  uint16_t error = ResolveFile(path, where);
  if (error) return error;
  if (where.exists || !IsShortName(where.name)) return kAccessDenied;
  if (mkdir(where.hostPath.c_str(), 0777) != 0) return FromErrno(errno);
  return kOk;
}

uint16_t RemoveDirectory(std::string_view path) {
  Location where;
  uint16_t error = ResolveFile(path, where);
  if (error) return error;
  if (!where.exists || !where.isDirectory) return kPathNotFound;
  const Drive& drive = Session().drives[where.drive];
  std::string dosDir = where.dosDir.empty() ? where.name : where.dosDir + "\\" + where.name;
  if (dosDir == drive.currentDir) return kCurrentDirectory;
  if (rmdir(where.hostPath.c_str()) != 0) return FromErrno(errno);
  return kOk;
}

int32_t FreeSpace(uint8_t drive) {
  SessionState& session = Session();
  uint8_t index = drive == 0 ? session.currentDrive : static_cast<uint8_t>(drive - 1);
  if (index >= kDriveCount || !session.drives[index].mounted) return -1;
  struct statvfs info;
  if (statvfs(session.drives[index].hostRoot, &info) != 0) return -1;
  // DOS reports at most 65,535 clusters of 32 KiB.
  unsigned long long bytes = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  const unsigned long long limit = 65535ULL * 32768ULL;
  return static_cast<int32_t>(std::min(bytes, limit));
}

uint16_t CreateFile(std::string_view path, uint8_t attributes, int& handle) {
  return CreateAt(path, attributes, handle, false);
}

uint16_t CreateNewFile(std::string_view path, uint8_t attributes, int& handle) {
  return CreateAt(path, attributes, handle, true);
}

uint16_t OpenFile(std::string_view path, Access access, int& handle) {
  Location where;
  uint16_t error = ResolveFile(path, where);
  if (error) return error;
  if (IsNullDevice(where)) return OpenHost("/dev/null", O_RDWR, handle);
  if (!where.exists) return kFileNotFound;
  if (where.isDirectory) return kAccessDenied;
  int flags = O_RDONLY;
  if (access == Access::Write) flags = O_WRONLY;
  if (access == Access::ReadWrite) flags = O_RDWR;
  if (access != Access::Read) {
    uint8_t attributes = 0;
    if (ReadHostAttributes(where.hostPath, attributes) && (attributes & kReadOnly)) return kAccessDenied;
  }
  return OpenHost(where.hostPath, flags, handle);
}

uint16_t ReadFile(int handle, void* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (done < count) {
    ssize_t n = read(handle, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? kInvalidHandle : kReadFault;
    }
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  return kOk;
}

uint16_t WriteFile(int handle, const void* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  if (count == 0) {
    // A write of no bytes sets the file's end at the current position.
    off_t position = lseek(handle, 0, SEEK_CUR);
    if (position >= 0 && ftruncate(handle, position) != 0 && errno == EBADF) return kInvalidHandle;
    return kOk;
  }
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    ssize_t n = write(handle, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == ENOSPC) return kOk;  // DOS reports a full disk as a short write
      return errno == EBADF ? kInvalidHandle : kWriteFault;
    }
    done += static_cast<uint32_t>(n);
  }
  return kOk;
}

uint16_t CloseFile(int handle) {
  if (close(handle) != 0) return kInvalidHandle;
  return kOk;
}

uint16_t SeekFile(int handle, int64_t offset, int origin, uint32_t& position) {
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  off_t result = lseek(handle, offset, whence);
  if (result < 0) return errno == EBADF ? kInvalidHandle : kInvalidFunction;
  position = static_cast<uint32_t>(result);
  return kOk;
}

uint16_t DeleteFile(std::string_view path) {
  Location where;
  uint16_t error = ResolveFile(path, where);
  if (error) return error;
  if (!where.exists) return kFileNotFound;
  if (where.isDirectory) return kAccessDenied;
  uint8_t attributes = 0;
  if (ReadHostAttributes(where.hostPath, attributes) && (attributes & kReadOnly)) return kAccessDenied;
  if (unlink(where.hostPath.c_str()) != 0) return FromErrno(errno);
  return kOk;
}

uint16_t RenameFile(std::string_view from, std::string_view to) {
  Location source, target;
  uint16_t error = ResolveFile(from, source);
  if (error) return error;
  if (!source.exists) return kFileNotFound;
  error = ResolveFile(to, target);
  if (error) return error;
  if (source.drive != target.drive) return kNotSameDevice;
  if (target.exists) {
    // Renaming a name to itself in another case is allowed; anything else already there is not.
    if (target.hostPath != source.hostPath) return kAccessDenied;
  } else if (!IsShortName(target.name)) {
    return kAccessDenied;
  }
  if (rename(source.hostPath.c_str(), target.hostPath.c_str()) != 0) return FromErrno(errno);
  return kOk;
}

uint16_t ReplaceFile(std::string_view from, std::string_view to) {
  Location source, target;
  uint16_t error = ResolveFile(from, source);
  if (error) return error;
  if (!source.exists) return kFileNotFound;
  if (source.isDirectory) return kAccessDenied;
  error = ResolveFile(to, target);
  if (error) return error;
  if (source.drive != target.drive) return kNotSameDevice;
  if (target.exists) {
    uint8_t attributes = 0;
    if (target.isDirectory || !ReadHostAttributes(target.hostPath, attributes) || (attributes & kReadOnly))
      return kAccessDenied;
  } else if (!IsShortName(target.name)) {
    return kAccessDenied;
  }
  int fd = open(source.hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno);
  bool committed = fsync(fd) == 0;
  close(fd);
  if (!committed) return kWriteFault;
  if (rename(source.hostPath.c_str(), target.hostPath.c_str()) != 0) return FromErrno(errno);
  // The directory entry itself reaches the disk too.
  int dir = open(target.hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return kOk;
}

uint16_t GetAttributes(std::string_view path, uint8_t& attributes) {
  Location where;
  uint16_t error = ResolveFile(path, where);
  if (error) return error;
  if (!where.exists) return kFileNotFound;
  if (!ReadHostAttributes(where.hostPath, attributes)) return kFileNotFound;
  return kOk;
}

uint16_t SetAttributes(std::string_view path, uint8_t attributes) {
  Location where;
  uint16_t error = ResolveFile(path, where);
  if (error) return error;
  if (!where.exists) return kFileNotFound;
  if (where.isDirectory || (attributes & (kDirectory | kVolume))) return kAccessDenied;
  int result = WriteHostAttributes(where.hostPath, attributes);
  return result == 0 ? static_cast<uint16_t>(kOk) : FromErrno(result);
}

uint16_t FindAll(std::string_view pattern, uint8_t mask, std::vector<FindResult>& results) {
  results.clear();
  Location where;
  uint16_t error = Resolve(pattern, where);
  if (error) return error;
  if (where.name.empty()) return kNoMoreFiles;
  DIR* dir = opendir(where.hostDir.c_str());
  if (!dir) return kPathNotFound;
  const uint8_t excluding = kHidden | kSystem | kDirectory;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (!IsShortName(name) || !MatchesPattern(where.name, name)) continue;
    std::string hostPath = where.hostDir + "/" + std::string(name);
    if (!IsInsideDrive(where.drive, hostPath)) continue;
    FindResult result;
    if (!ReadHostAttributes(hostPath, result.attributes)) continue;
    if ((result.attributes & excluding) & ~mask) continue;
    struct stat info;
    if (stat(hostPath.c_str(), &info) != 0) continue;
    result.name = UpperName(name);
    result.size = (result.attributes & kDirectory) != 0 ? 0u : static_cast<uint32_t>(std::min<off_t>(info.st_size, UINT32_MAX));
    PackTime(info.st_mtime, result.time, result.date);
    result.hostPath = hostPath;
    results.push_back(std::move(result));
  }
  closedir(dir);
  std::sort(results.begin(), results.end(),
            [](const FindResult& a, const FindResult& b) { return a.name < b.name; });
  return results.empty() ? kNoMoreFiles : kOk;
}

uint16_t FindFirst(std::string_view pattern, uint8_t mask, FindState& state, FindResult& result) {
  state = FindState{};
  uint16_t error = FindAll(pattern, mask, state.matches);
  if (error) return error;
  return FindNext(state, result);
}

uint16_t FindNext(FindState& state, FindResult& result) {
  if (state.next >= state.matches.size()) return kNoMoreFiles;
  result = state.matches[state.next++];
  return kOk;
}

}  // namespace hostdos::dos
