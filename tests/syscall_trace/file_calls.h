// The system calls that change files, as the tracer traps them: each one's number, name, what it
// does to the file system and where in its arguments the file it changes is named.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace syscall_trace {

enum class CallKind {
  OpenForWriting,  // open, openat, openat2, creat with a writing, creating or truncating flag
  WriteData,       // write, pwrite, writev, ftruncate, fallocate, copy_file_range, sendfile (on the fd)
  TruncatePath,    // truncate
  MakeName,        // mknod, symlink: a new name that is not a directory
  MakeFolder,      // mkdir
  Link,            // link, linkat
  Unlink,          // unlink, unlinkat
  RemoveFolder,    // rmdir, unlinkat with AT_REMOVEDIR
  Rename,          // rename, renameat, renameat2
  Attributes,      // mode, owner, times, extended attributes
  Commit,          // fsync, fdatasync: the file's data, or a folder's names
  CommitAll,       // syncfs, sync: everything on the file system
  Writeback,       // sync_file_range: data on its way, nothing committed
};

// Where a call names its files: a path argument (with the folder descriptor it is relative to, or
// none for AT_FDCWD), or a file descriptor.
struct CallShape {
  long number;
  const char* name;
  CallKind kind;
  int dirArg = -1;     // the folder descriptor argument of `pathArg`, -1 when the path is cwd-relative
  int pathArg = -1;    // the path of the file changed (the new name of a rename or link)
  int fdArg = -1;      // the descriptor of the file changed, for calls on a descriptor
  int oldDirArg = -1;  // rename: the old name and its folder
  int oldPathArg = -1;
  int flagsArg = -1;  // open flags, AT_ flags or rename flags, as the call has them
};

// Every call the tracer traps, and the one for a number (nullptr for the others).
const std::vector<CallShape>& FileCalls();
const CallShape* FileCallFor(long number);

// A trapped call as the tracer decoded it at its entry.
struct FileCall {
  const CallShape* shape = nullptr;
  CallKind kind = CallKind::Attributes;  // the shape's, but RemoveFolder for unlinkat(AT_REMOVEDIR)
  pid_t tid = 0;
  long args[6] = {};
  std::string path;     // the host path the call changes ("" when it changes no path of its own)
  std::string oldPath;  // rename: the name it takes away
  int fd = -1;          // the descriptor it works on, or -1
  long flags = 0;       // open flags for opens, the call's flags otherwise
  // "rename /d/HH/X /d/HH/Y", for reports.
  std::string Describe() const;
};

}  // namespace syscall_trace
