#include "dos/dos_attributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "dos/dos_errors.h"

namespace hostdos::dos {

namespace {

constexpr const char* kAttributeName = "user.DOSATTRIB";

int StoreExtended(int fd, uint8_t attributes) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned>(attributes & (kHidden | kSystem | kArchive)));
  if (fsetxattr(fd, kAttributeName, text, 4, 0) != 0) {
    // Without extended attributes only read-only can be kept; that is not an error of the call.
    if (errno != ENOTSUP && errno != EOPNOTSUPP) return errno;
  }
  return 0;
}

}  // namespace

bool ReadHostAttributes(int fd, uint8_t& attributes) {
  struct stat info;
  if (fstat(fd, &info) != 0) return false;
  return ReadHostAttributes(fd, info, attributes);
}

bool ReadHostAttributes(int fd, const struct stat& info, uint8_t& attributes) {
  if (S_ISDIR(info.st_mode)) {
    attributes = kDirectory;
  } else {
    attributes = kArchive;
  }
  char text[32];
  ssize_t length = fgetxattr(fd, kAttributeName, text, sizeof text - 1);
  if (length > 0) {
    text[length] = '\0';
    unsigned long value = std::strtoul(text, nullptr, 16);
    attributes = static_cast<uint8_t>((attributes & kDirectory) | (value & (kHidden | kSystem | kArchive)));
  }
  if (!S_ISDIR(info.st_mode) && (info.st_mode & S_IWUSR) == 0) attributes |= kReadOnly;
  return true;
}

int WriteHostAttributes(int fd, uint8_t attributes) {
  struct stat info;
  if (fstat(fd, &info) != 0) return errno;
  mode_t mode = info.st_mode & 07777;
  mode_t wanted = mode;
  if (!S_ISDIR(info.st_mode)) {
    wanted = (attributes & kReadOnly) ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
  }
  // The extended attribute needs write permission: it is stored while the file is still writable.
  bool losingWrite = (wanted & S_IWUSR) == 0 && (mode & S_IWUSR) != 0;
  if (losingWrite) {
    if (int error = StoreExtended(fd, attributes)) return error;
  }
  if (wanted != mode && fchmod(fd, wanted) != 0) return errno;
  return losingWrite ? 0 : StoreExtended(fd, attributes);
}

}  // namespace hostdos::dos
