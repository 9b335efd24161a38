/*
 * Carries out the int 21h drive, directory, file, attribute and listing services on host files. A
 * DOS path is resolved into a Location, checked against DOS rules (drive, name, read-only state),
 * and then acted on by leaf name or descriptor beneath the drive's root folder; host failures come
 * back as DOS error codes. The current drive and each drive's current directory live in the
 * session and are shared by the calls here. A service that alters a folder announces the change
 * with FileChangePoint before the host call and records it with NoteFolderChange or NoteRename
 * once that call has succeeded, so keep this order when adding one. Handles are plain host
 * descriptors that the caller must close.
 */
#include "dos/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "dos/dos_attributes.h"
#include "dos/dos_name_index.h"
#include "dos/dos_names.h"
#include "dos/dos_paths.h"
#include "dos/host_beneath.h"
#include "dos/kill_point.h"
#include "dos/location_host.h"
#include "dos/whole_write.h"
#include "session/session.h"

namespace hostdos::dos {

namespace {

// A missing file is no error here: callers look at `where.exists` and choose their own code. A
// path that ends without a name, or with a wildcard in it, gives kPathNotFound.
uint16_t ResolveFile(std::string_view path, Location& where) {
  uint16_t error = Resolve(path, where);
  if (error) return error;
  if (where.name.empty() || HasWildcards(where.name)) return kPathNotFound;
  return kOk;
}

// Packs local time into DOS fields: hour from bit 11, minute from bit 5, seconds in steps of two;
// year since 1980 from bit 9, month from bit 5, day below. For 2024-03-15 13:45:30 the time is
// 13<<11 | 45<<5 | 15 = 0x6DAF and the date 44<<9 | 3<<5 | 15 = 0x586F.
void PackTime(time_t when, uint16_t& time, uint16_t& date) {
  tm local{};
  localtime_r(&when, &local);
  int year = local.tm_year + 1900;
  // The year field cannot go below zero, so older times become midnight of 1 January 1980 (date
  // 0x0021).
  if (year < 1980) {
    time = 0;
    date = (1 << 5) | 1;
    return;
  }
  time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  date = static_cast<uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

// A device opened as a handle: CON is the console (standard input for reading), every other device
// swallows what is written and reads as empty.
uint16_t OpenDevice(const std::string& device, Access access, int& handle) {
  int fd = -1;
  if (device == "CON") {
    int console = HasSession() ? Session().consoleFd : -1;
    // Read and write access together counts as writing here, so it gets the console descriptor, or
    // standard output when there is no session or no console.
    int from = access == Access::Read ? 0 : (console >= 0 ? console : 1);
    // A duplicate is handed out, so that closing the DOS handle leaves the session's console or
    // standard descriptor open.
    fd = fcntl(from, F_DUPFD_CLOEXEC, 0);
  } else {
    int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
    fd = open("/dev/null", flags | O_CLOEXEC);
  }
  if (fd < 0) return FromErrno(errno);
  handle = fd;
  return kOk;
}

// Opens an entry to read or write its attributes: read-only access where the host allows it, else
// a path descriptor, which still shows the kind and the read-only bit.
int OpenForAttributes(const Location& where, Fd& out) {
  // O_NONBLOCK keeps the open from waiting for a writer when the entry is a named pipe, and
  // O_NOCTTY keeps a terminal from becoming the controlling one.
  int error = OpenLocation(where, O_RDONLY | O_NONBLOCK | O_NOCTTY, out);
  // A path descriptor needs no read permission on the file itself, and fstat still works on it.
  if (error == EACCES) error = OpenLocation(where, O_PATH, out);
  return error;
}

bool ReadAttributesOf(const Location& where, uint8_t& attributes) {
  Fd entry;
  return OpenForAttributes(where, entry) == 0 && ReadHostAttributes(entry.Get(), attributes);
}

// Whether the existing entry at `where` (a link: its target) is read-only, from its status alone:
// read-only is the host write bit. False when it cannot be told.
bool ReadOnlyEntry(const Location& where, bool& readOnly) {
  // The status is taken by name in the folder, without opening the entry; a link alone costs an
  // open.
  const HostRoot* root = DriveRoot(where.drive);
  Fd owned, target;
  int folder = -1;
  std::string leaf(HostLeaf(where.hostEntry));
  struct stat info;
  if (!root || OpenFolderBeneath(*root, where.hostFolder, owned, folder) != 0 ||
      fstatat(folder, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return false;
  // The second fstat overwrites the link's own status with that of its target, so the test below
  // judges the target. A link that cannot be opened leaves the answer untold.
  if (S_ISLNK(info.st_mode) && (OpenLocation(where, O_PATH, target) != 0 || fstat(target.Get(), &info) != 0))
    return false;
  // A directory is not reported as read-only, and for files the owner's write bit alone decides.
  readOnly = !S_ISDIR(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
  return true;
}

// Removes, renames or makes an entry itself (never a link's target) in its folder.
// `fd` is the folder, held or opened into `owned`.
int ParentOf(const Location& where, Fd& owned, int& fd, std::string& leaf) {
  // The descriptor in `fd` may belong to `owned`, so the caller has to keep `owned` alive until
  // its last use of `fd`.
  const HostRoot* root = DriveRoot(where.drive);
  if (!root) return ENOENT;
  return OpenParentBeneath(*root, where.hostEntry, owned, fd, leaf);
}

// The folders of two entries on one drive, for a rename from one to the other.
struct Parents {
  // These close what was opened just for the rename; they stay empty for a folder that is borrowed
  // from the hold.
  Fd owned, toOwned;
  // Plain numbers without ownership: each refers to a held folder or to one of the owners above,
  // and both are equal for a rename within one folder.
  int from = -1, to = -1;
  std::string fromLeaf, toLeaf;
};

// Expects both locations on one drive, since the source's root serves for both; RenameFile checks
// that first.
int ParentsOf(const Location& source, const Location& target, Parents& out) {
  const HostRoot* root = DriveRoot(source.drive);
  if (!root) return ENOENT;
  if (source.hostFolder == target.hostFolder) {
    if (int failure = OpenParentBeneath(*root, source.hostEntry, out.owned, out.from, out.fromLeaf)) return failure;
    out.to = out.from;
    out.toLeaf = HostLeaf(target.hostEntry);
    // The target did not pass through OpenParentBeneath on this branch, so a leaf that names no
    // entry of its own is refused here.
    return out.toLeaf.empty() || out.toLeaf == "." || out.toLeaf == ".." ? EINVAL : 0;
  }
  // Under a hold both folders are held. Holding the second may close the held ones (a hold keeps a
  // bounded number), so the first is asked for again, which holds it anew if it went.
  if (FolderHoldNumber() != 0 && OpenParentBeneath(*root, source.hostEntry, out.owned, out.from, out.fromLeaf) == 0 &&
      !out.owned && OpenParentBeneath(*root, target.hostEntry, out.toOwned, out.to, out.toLeaf) == 0 && !out.toOwned &&
      OpenParentBeneath(*root, source.hostEntry, out.owned, out.from, out.fromLeaf) == 0 && !out.owned)
    return 0;
  // Else a descriptor of its own for the first.
  out.toOwned = Fd();
  // This form takes no borrowed descriptor, so looking up the target's folder next cannot close
  // the source's.
  if (int failure = OpenParentBeneath(*root, source.hostEntry, out.owned, out.fromLeaf)) return failure;
  out.from = out.owned.Get();
  return OpenParentBeneath(*root, target.hostEntry, out.toOwned, out.to, out.toLeaf);
}

// Common body of CreateFile and CreateNewFile; `mustBeNew` decides whether an existing file is an
// error or is emptied.
uint16_t CreateAt(std::string_view path, uint8_t attributes, int& handle, bool mustBeNew) {
  Location where;
  uint16_t error = ResolveFile(path, where);
  if (error) return error;
  // Devices come before the drive and existence checks, so creating NUL works on a read-only drive
  // too and leaves no file behind.
  if (where.isDevice) return OpenDevice(where.name, Access::ReadWrite, handle);
  if (IsReadOnlyDrive(where.drive)) return kAccessDenied;
  if (where.exists) {
    if (mustBeNew) return kFileExists;
    if (!MayReplaceEntry(where)) return kAccessDenied;
  } else if (!IsShortName(where.name)) {
    // An existing entry may be reused under the name it has, but a new one must have a valid 8.3
    // name.
    return kPathNotFound;
  }
  if (where.hostNameTaken) return kAccessDenied;
  Fd file;
  // O_EXCL lets the host decide in one step: a file that appeared after the path was resolved
  // still fails with EEXIST, which becomes kFileExists below.
  int flags = O_RDWR | O_CREAT | O_NOCTTY | (mustBeNew ? O_EXCL : O_TRUNC);
  FileChangePoint("create", path);
  if (int failure = OpenLocation(where, flags, file))
    return failure == EEXIST ? static_cast<uint16_t>(kFileExists) : LocationError(failure);
  // The attributes are set after the descriptor is open, so a file created read-only can still be
  // written through that handle, as on DOS.
  WriteHostAttributes(file.Get(), static_cast<uint8_t>(attributes | kArchive));
  // Emptying an existing file adds no name to the folder, so there is nothing to record then.
  if (!where.exists) NoteFolderChange(where, true);
  handle = file.Release();
  return kOk;
}

// Deletes the file at `where`, whose read-only bit was looked at.
uint16_t DeleteEntry(const Location& where) {
  // The order of the checks fixes the error: a read-only drive gives kAccessDenied even for a
  // missing file, and a directory is refused because RemoveDirectory handles those.
  if (where.isDevice || IsReadOnlyDrive(where.drive)) return kAccessDenied;
  if (!where.exists) return kFileNotFound;
  if (where.isDirectory) return kAccessDenied;
  Fd parent;
  int parentFd = -1;
  std::string leaf;
  if (int failure = ParentOf(where, parent, parentFd, leaf)) return LocationError(failure);
  FlushFolderSyncs();
  // The full path is put together only while changes are counted, which spares that work
  // otherwise.
  if (FileChangesCounted()) FileChangePoint("delete", where.DosPath());
  // Without AT_REMOVEDIR this refuses directories, and a link is removed itself while its target
  // stays.
  if (unlinkat(parentFd, leaf.c_str(), 0) != 0) return LocationError(errno);
  NoteFolderChange(where, false);
  return kOk;
}

}  // namespace

// Answers false when the status cannot be read, so an entry that cannot be judged is not replaced.
bool MayReplaceEntry(const Location& where) {
  bool readOnly = true;
  return !where.isDirectory && ReadOnlyEntry(where, readOnly) && !readOnly;
}

// On kInvalidDrive the current drive stays as it was. The range test must come first, as it guards
// the array index.
uint16_t SelectDrive(uint8_t drive) {
  SessionState& session = Session();
  if (drive >= kDriveCount || !session.drives[drive].mounted) return kInvalidDrive;
  session.currentDrive = drive;
  return kOk;
}

// Counted from 0 for A:, unlike the `drive` argument of GetCurrentDirectory and FreeSpace, where 0
// means the current drive.
uint8_t CurrentDrive() { return Session().currentDrive; }

uint16_t GetCurrentDirectory(uint8_t drive, std::string& dir) {
  SessionState& session = Session();
  // Drive 0 is the current one and the others are shifted by one: 3 becomes index 2, which is C:.
  uint8_t index = drive == 0 ? session.currentDrive : static_cast<uint8_t>(drive - 1);
  if (index >= kDriveCount || !session.drives[index].mounted) return kInvalidDrive;
  dir = session.drives[index].currentDir;
  return kOk;
}

// Changes the directory of the drive the path resolves to and leaves the current drive alone.
uint16_t ChangeDirectory(std::string_view path) {
  if (path.empty()) return kPathNotFound;
  Location where;
  uint16_t error = ResolveDirectory(path, where);
  if (error) return error;
  Drive& drive = Session().drives[where.drive];
  // The text goes into a fixed array with its terminator, so a directory as long as the array is
  // already too long.
  if (where.dosDir.size() >= sizeof drive.currentDir) return kPathNotFound;
  std::copy(where.dosDir.begin(), where.dosDir.end(), drive.currentDir);
  // The copy leaves the tail of a longer previous directory in place; the terminator cuts it off.
  drive.currentDir[where.dosDir.size()] = '\0';
  return kOk;
}

uint16_t MakeDirectory(std::string_view path) {
  Location where;
  uint16_t error = ResolveFile(path, where);
  if (error) return error;
  return MakeDirectory(where);
}

// Locations reach this without passing ResolveFile, hence the name checks again.
uint16_t MakeDirectory(const Location& where) {
  if (where.name.empty() || HasWildcards(where.name)) return kPathNotFound;
  if (where.exists || IsReadOnlyDrive(where.drive) || !IsShortName(where.name)) return kAccessDenied;
  Fd parent;
  int parentFd = -1;
  std::string leaf;
  if (int failure = ParentOf(where, parent, parentFd, leaf)) return LocationError(failure);
  FileChangePoint("mkdir", where.name);
  // The host's umask takes its bits away from 0777.
  if (mkdirat(parentFd, leaf.c_str(), 0777) != 0) return LocationError(errno);
  NoteFolderChange(where, true);
  return kOk;
}

uint16_t RemoveDirectory(std::string_view path) {
  Location where;
  uint16_t error = ResolveFile(path, where);
  if (error) return error;
  // A file of that name also gives kPathNotFound, not kAccessDenied.
  if (!where.exists || !where.isDirectory) return kPathNotFound;
  if (IsReadOnlyDrive(where.drive)) return kAccessDenied;
  const Drive& drive = Session().drives[where.drive];
  // Built in the form of `currentDir`, without drive or leading backslash: folder GAMES and name
  // SAVE give GAMES\SAVE, and in the root the name stands alone.
  std::string dosDir = where.dosDir.empty() ? where.name : where.dosDir + "\\" + where.name;
  // Compared with the current directory of the entry's own drive, even when another drive is
  // current.
  if (dosDir == drive.currentDir) return kCurrentDirectory;
  Fd parent;
  int parentFd = -1;
  std::string leaf;
  if (int failure = ParentOf(where, parent, parentFd, leaf)) return LocationError(failure);
  FlushFolderSyncs();
  FileChangePoint("rmdir", path);
  // The host refuses a folder that still has entries, so nothing is deleted recursively.
  if (unlinkat(parentFd, leaf.c_str(), AT_REMOVEDIR) != 0) return LocationError(errno);
  // A held descriptor could still refer to the folder just removed, so the holds are given up.
  ForgetHeldFolders();
  NoteFolderChange(where, false);
  return kOk;
}

int32_t FreeSpace(uint8_t drive) {
  SessionState& session = Session();
  uint8_t index = drive == 0 ? session.currentDrive : static_cast<uint8_t>(drive - 1);
  const HostRoot* root = DriveRoot(index);
  if (!root) return -1;
  struct statvfs info;
  // The count used below is `f_bavail`, the blocks open to ordinary users, without the reserve
  // kept for root.
  if (fstatvfs(root->fd.Get(), &info) != 0) return -1;
  // DOS reports at most 65,535 clusters of 32 KiB.
  unsigned long long bytes = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  // The limit is 2,147,450,880, just under the signed 32-bit maximum of 2,147,483,647, so a large
  // disk cannot turn into a negative number and be taken for the -1 of a failure.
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
  File file;
  // `handle` is written only after success; on an error the caller's value stays.
  if ((error = OpenFile(where, access, file))) return error;
  handle = file.Release();
  return kOk;
}

uint16_t OpenFile(const Location& where, Access access, File& out) {
  if (where.isDevice) {
    int handle = -1;
    uint16_t error = OpenDevice(where.name, access, handle);
    // Wrapping the number in a File gives it an owner that closes it.
    if (!error) out = File(handle);
    return error;
  }
  if (!where.exists) return kFileNotFound;
  if (where.isDirectory) return kAccessDenied;
  // Reading is still allowed on a read-only drive.
  if (access != Access::Read && IsReadOnlyDrive(where.drive)) return kAccessDenied;
  int flags = O_RDONLY;
  if (access == Access::Write) flags = O_WRONLY;
  if (access == Access::ReadWrite) flags = O_RDWR;
  Fd file;
  if (int failure = OpenLocation(where, flags | O_NOCTTY, file)) return LocationError(failure);
  uint8_t attributes = 0;
  // The host may let a privileged process open a file for writing despite its missing write bit,
  // so the attribute is checked again, on the very file that was opened. Leaving here closes it,
  // as `out` has not taken it over.
  if (access != Access::Read && ReadHostAttributes(file.Get(), attributes) && (attributes & kReadOnly))
    return kAccessDenied;
  out = std::move(file);
  return kOk;
}

bool FactsOf(const Location& where, EntryFacts& facts) {
  if (where.isDevice) return false;
  Fd entry;
  struct stat info;
  // O_PATH asks for no read permission, so size and time are available for unreadable files too.
  if (OpenLocation(where, O_PATH, entry) != 0 || fstat(entry.Get(), &info) != 0) return false;
  facts.size = static_cast<uint64_t>(info.st_size);
  facts.modified = static_cast<int64_t>(info.st_mtime);
  // An inode number is unique only within its device, so the identity needs both.
  facts.identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  return true;
}

// True for whatever holds the name, visible to DOS or not, so it tells something only for a
// location whose `exists` is false.
bool NameHeldHidden(const Location& where) {
  const HostRoot* root = DriveRoot(where.drive);
  Fd parent;
  std::string leaf;
  struct stat info;
  if (!root || OpenParentBeneath(*root, where.hostEntry, parent, leaf) != 0) return false;
  // The link itself is examined, so one that leads out of the drive or nowhere still counts.
  return fstatat(parent.Get(), leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// Reads until `count` bytes are there or the input ends, since a pipe may deliver in pieces: 100
// bytes wanted may come as 60 and then 40. `done` is right on an error too and counts what arrived
// before it.
uint16_t ReadFile(int handle, void* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (done < count) {
    ssize_t n = read(handle, bytes + done, count - done);
    if (n < 0) {
      // A signal interrupted the call before it moved data, so it is simply repeated.
      if (errno == EINTR) continue;
      return errno == EBADF ? kInvalidHandle : kReadFault;
    }
    // End of input is a success with `done` below `count`; callers tell it by comparing the two.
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
    // A pipe has no position and a device such as /dev/null refuses the cut; both pass as success.
    if (position >= 0 && ftruncate(handle, position) != 0 && errno == EBADF) return kInvalidHandle;
    return kOk;
  }
  // Handles 0 to 2 are left out, so ordinary output does not count as a file change.
  if (handle > 2 && FileChangesCounted()) FileChangePoint("write", std::to_string(count) + " bytes");
  size_t written = 0;
  int failure = WriteWhole(handle, buffer, count, &written);
  // Set before the failure is looked at, because after a full disk kOk is returned and `done` is
  // all that shows the shortfall.
  done = static_cast<uint32_t>(written);
  if (failure == 0 || failure == ENOSPC) return kOk;  // DOS reports a full disk as a short write
  return failure == EBADF ? kInvalidHandle : kWriteFault;
}

uint16_t CloseFile(int handle) {
  // On Linux the descriptor is released even when close reports an I/O error, so the call must not
  // be repeated on the same number.
  if (close(handle) != 0) return kInvalidHandle;
  return kOk;
}

uint16_t SeekFile(int handle, int64_t offset, int origin, uint32_t& position) {
  // Every origin other than 0 and 1 counts from the end.
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  off_t result = lseek(handle, offset, whence);
  // A pipe, or a place before the start of the file, ends here with kInvalidFunction.
  if (result < 0) return errno == EBADF ? kInvalidHandle : kInvalidFunction;
  position = static_cast<uint32_t>(result);
  return kOk;
}

uint16_t SetFileSize(int handle, uint64_t size) {
  // Growing fills the new part with zeros, and the handle's position does not move.
  return ftruncate(handle, static_cast<off_t>(size)) == 0 ? kOk : kAccessDenied;
}

bool FactsOfOpenFile(int handle, OpenFileFacts& facts) {
  struct stat info;
  // Only regular files have facts worth copying, so pipes and devices end here.
  if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  facts.size = static_cast<uint64_t>(info.st_size);
  facts.accessed = info.st_atim;
  facts.modified = info.st_mtim;
  return true;
}

uint16_t SetFileTimes(int handle, const OpenFileFacts& facts) {
  // futimens takes the access time first and the modification time second.
  timespec times[2] = {facts.accessed, facts.modified};
  return futimens(handle, times) == 0 ? kOk : kAccessDenied;
}

// A null pointer makes the host set both times to now.
uint16_t TouchFile(int handle) { return futimens(handle, nullptr) == 0 ? kOk : kAccessDenied; }

uint16_t DeleteFile(std::string_view path) {
  Location where;
  uint16_t error = ResolveFile(path, where);
  if (error) return error;
  return DeleteFile(where);
}

uint16_t DeleteFile(const Location& where) {
  bool readOnly = false;
  // On the host, deleting depends on the folder's permissions and not on the file's write bit, so
  // the DOS read-only rule has to be enforced here. Missing entries, devices and directories skip
  // the test to get their own errors from DeleteEntry.
  if (where.exists && !where.isDevice && !where.isDirectory && ReadOnlyEntry(where, readOnly) && readOnly)
    return kAccessDenied;
  return DeleteEntry(where);
}

uint16_t DeleteFile(const Location& folder, const FindResult& entry) {
  // The bit is as old as the listing; a change made since then is not noticed.
  if (entry.attributes & kReadOnly) return kAccessDenied;
  return DeleteEntry(ListedEntry(folder, entry));
}

uint16_t RenameFile(std::string_view from, std::string_view to) {
  Location source, target;
  uint16_t error = ResolveFile(from, source);
  if (error) return error;
  // Checked before the target is resolved, so a missing source is reported ahead of a bad target
  // path.
  if (!source.exists) return kFileNotFound;
  error = ResolveFile(to, target);
  if (error) return error;
  return RenameFile(source, target);
}

uint16_t RenameFile(const Location& source, const Location& target) {
  if (source.name.empty() || HasWildcards(source.name) || target.name.empty() || HasWildcards(target.name))
    return kPathNotFound;
  if (!source.exists) return kFileNotFound;
  if (source.drive != target.drive) return kNotSameDevice;
  if (source.isDevice || target.isDevice || IsReadOnlyDrive(source.drive)) return kAccessDenied;
  // Renaming a name to itself in another case is allowed; anything else already there is not.
  bool sameEntry = target.exists && target.hostEntry == source.hostEntry;
  if (target.exists && !sameEntry) return kAccessDenied;
  // A source with a long host name may be renamed, but the new name has to be a valid 8.3 one.
  if (!target.exists && !IsShortName(target.name)) return kAccessDenied;
  Parents parents;
  if (int failure = ParentsOf(source, target, parents)) return LocationError(failure);
  // A name DOS cannot see (a link leading out) is never replaced.
  unsigned flags = sameEntry ? 0 : RENAME_NOREPLACE;
  if (FileChangesCounted()) FileChangePoint("rename", source.DosPath() + " " + target.DosPath());
  // Moves the entry itself; a link is renamed and not its target.
  if (renameat2(parents.from, parents.fromLeaf.c_str(), parents.to, parents.toLeaf.c_str(), flags) != 0) {
    if (errno == EEXIST) return kAccessDenied;
    return LocationError(errno);
  }
  // Held descriptors were taken under paths that may run through the moved folder.
  if (source.isDirectory) ForgetHeldFolders();
  NoteRename(source, target);
  return kOk;
}

uint16_t GetAttributes(std::string_view path, uint8_t& attributes) {
  Location where;
  uint16_t error = ResolveFile(path, where);
  if (error) return error;
  if (where.isDevice) {
    attributes = 0;
    return kOk;
  }
  if (!where.exists) return kFileNotFound;
  // An entry that exists but cannot be read is reported like a missing one.
  if (!ReadAttributesOf(where, attributes)) return kFileNotFound;
  return kOk;
}

uint16_t SetAttributes(std::string_view path, uint8_t attributes) {
  Location where;
  uint16_t error = ResolveFile(path, where);
  if (error) return error;
  if (where.isDevice || IsReadOnlyDrive(where.drive)) return kAccessDenied;
  if (!where.exists) return kFileNotFound;
  // The directory and volume bits describe what an entry is and cannot be given to a file.
  if (where.isDirectory || (attributes & (kDirectory | kVolume))) return kAccessDenied;
  Fd entry;
  if (int failure = OpenForAttributes(where, entry)) return LocationError(failure);
  FileChangePoint("attrib", path);
  int result = WriteHostAttributes(entry.Get(), attributes);
  // The result is already an errno value, so the global errno is not consulted.
  return result == 0 ? static_cast<uint16_t>(kOk) : FromErrno(result);
}

uint16_t FindAll(std::string_view pattern, uint8_t mask, std::vector<FindResult>& results) {
  // Cleared first, so a failed search leaves no entries of an earlier one.
  results.clear();
  Location where;
  uint16_t error = Resolve(pattern, where);
  if (error) return error;
  if (where.name.empty()) return kNoMoreFiles;
  const HostRoot* root = DriveRoot(where.drive);
  Fd owned;
  int folder = -1;
  std::vector<IndexedEntry> entries;
  if (!root || OpenFolderBeneath(*root, where.hostFolder, owned, folder) != 0 ||
      !IndexedEntries(*root, where.hostFolder, folder, entries))
    return kPathNotFound;
  // Of these bits an entry may carry only those in the mask. With a mask of kDirectory, a plain
  // directory passes, while a hidden one is dropped because kHidden remains after `& ~mask`.
  // Read-only and archive are not in the set and so hide nothing.
  const uint8_t excluding = kHidden | kSystem | kDirectory;
  for (IndexedEntry& entry : entries) {
    const std::string& name = entry.dosName;
    if (!MatchesPattern(where.name, name)) continue;
    // A host file named as a device cannot be reached under that name: DOS does not list it.
    if (!DeviceName(name).empty()) continue;
    std::string hostEntry = JoinHost(where.hostFolder, entry.hostName);
    const char* leaf = entry.hostName.c_str();
    FindResult result;
    // A file or directory is read by its name in the folder; links are followed, and only while
    // they stay inside the drive (others are not there), by opening them.
    struct stat info;
    // Sockets, pipes and device nodes are dropped here, before an open could touch them.
    if (fstatat(folder, leaf, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) || S_ISLNK(info.st_mode)))
      continue;
    // The quick way reads by name in the open folder; the costlier open follows only when that
    // fails.
    if (!ReadHostAttributesAt(folder, leaf, info, result.attributes)) {
      Fd file;
      int failure = OpenBeneath(*root, hostEntry, O_RDONLY | O_NONBLOCK | O_NOCTTY, file);
      if (failure == EACCES) failure = OpenBeneath(*root, hostEntry, O_PATH, file);
      // From here `info` describes the opened file, so a link is listed with the size, time and
      // kind of its target.
      if (failure || fstat(file.Get(), &info) != 0) continue;
      if ((S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) && !ReadHostAttributes(file.Get(), info, result.attributes))
        continue;
    }
    // Tested again because a link passed the first test and its target may be a device or a pipe.
    if (!(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) continue;
    if ((result.attributes & excluding) & ~mask) continue;
    result.name = name;
    // DOS sizes have 32 bits: a larger file shows 4,294,967,295, and a directory shows 0.
    result.size =
        (result.attributes & kDirectory) != 0 ? 0u : static_cast<uint32_t>(std::min<off_t>(info.st_size, UINT32_MAX));
    PackTime(info.st_mtime, result.time, result.date);
    result.hostEntry = std::move(hostEntry);
    result.drive = where.drive;
    results.push_back(std::move(result));
  }
  // The host's order is arbitrary; sorting by DOS name makes listings repeatable.
  std::sort(results.begin(), results.end(), [](const FindResult& a, const FindResult& b) { return a.name < b.name; });
  return results.empty() ? kNoMoreFiles : kOk;
}

// Drive and folder come from `folder`, so it must be the directory that was listed. `exists` rests
// on the listing alone; an entry that has gone since shows up as a host error in the call that
// uses it.
Location ListedEntry(const Location& folder, const FindResult& entry) {
  Location out = folder;
  out.name = entry.name;
  out.hostEntry = entry.hostEntry;
  out.exists = true;
  out.isDirectory = (entry.attributes & kDirectory) != 0;
  out.isDevice = false;
  return out;
}

// Fills in just the drive and the host entry, and the remaining fields keep their defaults. The
// status is read afresh, so size and time can differ from those listed.
bool FactsOf(const FindResult& entry, EntryFacts& facts) {
  Location where;
  where.drive = entry.drive;
  where.hostEntry = entry.hostEntry;
  return FactsOf(where, facts);
}

}  // namespace hostdos::dos
