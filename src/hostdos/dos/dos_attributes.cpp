#include "dos/dos_attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "dos/dos_errors.h"

namespace hostdos::dos {

namespace {

constexpr const char* kAttributeName = "user.DOSATTRIB";

// getxattrat(2) (Linux 6.13): an entry's extended attribute by its name in a folder, without
// opening the entry. Older C libraries do not know its number, which is the same on every
// architecture that shares the common system call table.
#ifdef SYS_getxattrat
constexpr long kGetXattrAt = SYS_getxattrat;
#elif defined(__x86_64__) || defined(__aarch64__) || defined(__riscv) || defined(__i386__) || defined(__arm__)
constexpr long kGetXattrAt = 464;
#else
constexpr long kGetXattrAt = -1;
#endif

struct XattrArgs {
  uint64_t value;
  uint32_t size;
  uint32_t flags;
};

bool getXattrAtMissing = kGetXattrAt < 0;

// The attributes from the entry's status and the text of its extended attribute (`length` < 1:
// none).
void Decode(const struct stat& info, char* text, ssize_t length, uint8_t& attributes) {
  attributes = S_ISDIR(info.st_mode) ? kDirectory : kArchive;
  if (length > 0) {
    text[length] = '\0';
    unsigned long value = std::strtoul(text, nullptr, 16);
    attributes = static_cast<uint8_t>((attributes & kDirectory) | (value & (kHidden | kSystem | kArchive)));
  }
  if (!S_ISDIR(info.st_mode) && (info.st_mode & S_IWUSR) == 0) attributes |= kReadOnly;
}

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
  char text[32];
  Decode(info, text, fgetxattr(fd, kAttributeName, text, sizeof text - 1), attributes);
  return true;
}

bool ReadHostAttributesAt(int folder, const char* name, const struct stat& info, uint8_t& attributes) {
  if (getXattrAtMissing || S_ISLNK(info.st_mode)) return false;
  char text[32];
  XattrArgs args{reinterpret_cast<uintptr_t>(text), sizeof text - 1, 0};
  long length = syscall(kGetXattrAt, folder, name, AT_SYMLINK_NOFOLLOW, kAttributeName, &args, sizeof args);
  if (length < 0 && (errno == ENOSYS || errno == EPERM)) {
    // An older kernel, or a filter that refuses the call: entries are opened from now on.
    getXattrAtMissing = true;
    return false;
  }
  Decode(info, text, static_cast<ssize_t>(length), attributes);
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
