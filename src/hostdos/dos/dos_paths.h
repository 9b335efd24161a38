// DOS paths resolved against the session's drive table, confined to each drive's host folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_errors.h"
#include "text/dos_path.h"

namespace hostdos::dos {

struct Location {
  uint8_t drive = 0;   // 0 = A:
  std::string dosDir;  // canonical directory without drive: "" (root) or "ZANTOLIX\SUB", upper case
  // The back end's (only the DOS layer's own files use it; the build refuses it elsewhere):
  std::string hostFolder;  // that directory below the drive's folder: "" (the folder) or "zantolix/Sub"
  std::string name;        // last component as given (may hold wildcards); empty for a directory path
  std::string hostEntry;   // the entry below the drive's folder (its case on disk when it exists); the
                           // back end's as `hostFolder` is
  bool exists = false;     // the last component names an existing entry (or a device)
  bool isDirectory = false;
  bool isDevice = false;  // the last component is a DOS device name; `name` is the device ("NUL")
  // A missing name whose every host spelling another entry holds under a DOS name of its own (case
  // twins under their aliases): nothing may be made under it.
  bool hostNameTaken = false;
  // The full DOS path, "C:\ZANTOLIX\ZANTOLIX.INI".
  std::string DosPath() const { return dospath::JoinDosPath(drive, dosDir, name); }
};

// The full DOS path of a location's directory ("C:\" or "C:\DIR").
inline std::string DirectoryDosPath(const Location& where) {
  return dospath::JoinDosPath(where.drive, where.dosDir, "");
}

// Splits `path` into drive, directory and last component and resolves the directory against the
// drive table and the drive's current directory. Names compare without regard to case; host entries
// that are not 8.3 names are invisible; ".." stops at the root; symbolic links that lead outside the
// drive's host folder are not followed (they count as missing). A device name in the last place is
// the device, in any directory. The last component need not exist.
// Errors: kInvalidDrive, kPathNotFound (a directory component is missing or not a directory).
uint16_t Resolve(std::string_view path, Location& out);

// Resolves a path that must name a directory (the last component is a directory, or the path ends
// in a backslash, or is a bare drive "C:"). Errors: kInvalidDrive, kPathNotFound.
uint16_t ResolveDirectory(std::string_view path, Location& out);

// Resolves one name (no wildcards, no backslash) inside a directory already resolved, without
// walking the directory's path again.
uint16_t ResolveIn(const Location& directory, std::string_view name, Location& out);

// The location of an existing directory entry as a directory path (its name joins dosDir).
Location AsDirectory(const Location& entry);
// The location of the name pattern `pattern` (it may hold wildcards) in a directory location.
Location PatternIn(const Location& directory, std::string_view pattern);
// The location of the directory an entry is in.
Location FolderOf(const Location& entry);
// This program added (`present`) or removed the entry of a resolved location by means of its own (a
// file it made without a name and then named). Changes not noted are found all the same (the folder's
// change time moves), at the cost of reading the folder again.
void NoteFolderChange(const Location& entry, bool present);

// True for a drive no program may change: Z:, which holds the session's own programs, and the
// session's CD-ROM drive.
bool IsReadOnlyDrive(uint8_t drive);

}  // namespace hostdos::dos
