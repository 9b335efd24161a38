#include "file_calls.h"

#include <sys/syscall.h>

#include <unordered_map>

namespace syscall_trace {

namespace {

// Calls newer than the system headers may know.
constexpr long kOpenat2 = 437;
constexpr long kFchmodat2 = 452;
constexpr long kSetxattrat = 463;
constexpr long kRemovexattrat = 466;

CallShape Path(long number, const char* name, CallKind kind, int dirArg, int pathArg, int flagsArg = -1) {
  CallShape shape{number, name, kind};
  shape.dirArg = dirArg;
  shape.pathArg = pathArg;
  shape.flagsArg = flagsArg;
  return shape;
}

CallShape Fd(long number, const char* name, CallKind kind, int fdArg = 0) {
  CallShape shape{number, name, kind};
  shape.fdArg = fdArg;
  return shape;
}

CallShape Rename(long number, const char* name, int oldDir, int oldPath, int dir, int path, int flagsArg = -1) {
  CallShape shape{number, name, CallKind::Rename};
  shape.oldDirArg = oldDir;
  shape.oldPathArg = oldPath;
  shape.dirArg = dir;
  shape.pathArg = path;
  shape.flagsArg = flagsArg;
  return shape;
}

std::vector<CallShape> MakeTable() {
  using K = CallKind;
  std::vector<CallShape> calls = {
      Path(SYS_open, "open", K::OpenForWriting, -1, 0, 1),
      Path(SYS_creat, "creat", K::OpenForWriting, -1, 0),
      Path(SYS_openat, "openat", K::OpenForWriting, 0, 1, 2),
      Path(kOpenat2, "openat2", K::OpenForWriting, 0, 1),
      Fd(SYS_write, "write", K::WriteData),
      Fd(SYS_pwrite64, "pwrite64", K::WriteData),
      Fd(SYS_writev, "writev", K::WriteData),
      Fd(SYS_pwritev, "pwritev", K::WriteData),
      Fd(SYS_pwritev2, "pwritev2", K::WriteData),
      Fd(SYS_ftruncate, "ftruncate", K::WriteData),
      Fd(SYS_fallocate, "fallocate", K::WriteData),
      Fd(SYS_copy_file_range, "copy_file_range", K::WriteData, 2),
      Fd(SYS_sendfile, "sendfile", K::WriteData),
      Path(SYS_truncate, "truncate", K::TruncatePath, -1, 0),
      Path(SYS_mknod, "mknod", K::MakeName, -1, 0),
      Path(SYS_mknodat, "mknodat", K::MakeName, 0, 1),
      Path(SYS_symlink, "symlink", K::MakeName, -1, 1),
      Path(SYS_symlinkat, "symlinkat", K::MakeName, 1, 2),
      Path(SYS_mkdir, "mkdir", K::MakeFolder, -1, 0),
      Path(SYS_mkdirat, "mkdirat", K::MakeFolder, 0, 1),
      Path(SYS_link, "link", K::Link, -1, 1),
      Path(SYS_linkat, "linkat", K::Link, 2, 3, 4),
      Path(SYS_unlink, "unlink", K::Unlink, -1, 0),
      Path(SYS_unlinkat, "unlinkat", K::Unlink, 0, 1, 2),
      Path(SYS_rmdir, "rmdir", K::RemoveFolder, -1, 0),
      Rename(SYS_rename, "rename", -1, 0, -1, 1),
      Rename(SYS_renameat, "renameat", 0, 1, 2, 3),
      Rename(SYS_renameat2, "renameat2", 0, 1, 2, 3, 4),
      Path(SYS_chmod, "chmod", K::Attributes, -1, 0),
      Fd(SYS_fchmod, "fchmod", K::Attributes),
      Path(SYS_fchmodat, "fchmodat", K::Attributes, 0, 1),
      Path(kFchmodat2, "fchmodat2", K::Attributes, 0, 1, 3),
      Path(SYS_chown, "chown", K::Attributes, -1, 0),
      Path(SYS_lchown, "lchown", K::Attributes, -1, 0),
      Fd(SYS_fchown, "fchown", K::Attributes),
      Path(SYS_fchownat, "fchownat", K::Attributes, 0, 1, 4),
      Path(SYS_utime, "utime", K::Attributes, -1, 0),
      Path(SYS_utimes, "utimes", K::Attributes, -1, 0),
      Path(SYS_futimesat, "futimesat", K::Attributes, 0, 1),
      Path(SYS_utimensat, "utimensat", K::Attributes, 0, 1, 3),
      Path(SYS_setxattr, "setxattr", K::Attributes, -1, 0),
      Path(SYS_lsetxattr, "lsetxattr", K::Attributes, -1, 0),
      Fd(SYS_fsetxattr, "fsetxattr", K::Attributes),
      Path(SYS_removexattr, "removexattr", K::Attributes, -1, 0),
      Path(SYS_lremovexattr, "lremovexattr", K::Attributes, -1, 0),
      Fd(SYS_fremovexattr, "fremovexattr", K::Attributes),
      Path(kSetxattrat, "setxattrat", K::Attributes, 0, 1, 2),
      Path(kRemovexattrat, "removexattrat", K::Attributes, 0, 1, 2),
      Fd(SYS_fsync, "fsync", K::Commit),
      Fd(SYS_fdatasync, "fdatasync", K::Commit),
      Fd(SYS_syncfs, "syncfs", K::CommitAll),
      CallShape{SYS_sync, "sync", K::CommitAll},
      Fd(SYS_sync_file_range, "sync_file_range", K::Writeback),
  };
  return calls;
}

}  // namespace

const std::vector<CallShape>& FileCalls() {
  static const std::vector<CallShape> table = MakeTable();
  return table;
}

const CallShape* FileCallFor(long number) {
  static const std::unordered_map<long, const CallShape*> byNumber = [] {
    std::unordered_map<long, const CallShape*> map;
    for (const CallShape& shape : FileCalls()) map[shape.number] = &shape;
    return map;
  }();
  auto found = byNumber.find(number);
  return found == byNumber.end() ? nullptr : found->second;
}

std::string FileCall::Describe() const {
  std::string text = shape ? shape->name : "?";
  if (!oldPath.empty()) text += " " + oldPath;
  if (!path.empty()) text += " " + path;
  return text;
}

}  // namespace syscall_trace
