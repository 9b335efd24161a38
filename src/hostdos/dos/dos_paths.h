// DOS paths resolved against the session's drive table, confined to each drive's host folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_errors.h"

namespace hostdos::dos {

struct Location {
  uint8_t drive = 0;      // 0 = A:
  std::string dosDir;     // canonical directory without drive: "" (root) or "ZANTOLIX\SUB", upper case
  std::string hostDir;    // host folder of that directory
  std::string name;       // last component as given (may hold wildcards); empty for a directory path
  std::string hostPath;   // host path of the entry when it exists (its case on disk), else hostDir/name
  bool exists = false;    // the last component names an existing entry
  bool isDirectory = false;
  // The full DOS path, "C:\ZANTOLIX\ZANTOLIX.INI".
  std::string DosPath() const;
};

// Splits `path` into drive, directory and last component and resolves the directory against the
// drive table and the drive's current directory. Names compare without regard to case; host entries
// that are not 8.3 names are invisible; ".." stops at the root; symbolic links that lead outside the
// drive's host folder are not followed (they count as missing). The last component need not exist.
// Errors: kInvalidDrive, kPathNotFound (a directory component is missing or not a directory).
uint16_t Resolve(std::string_view path, Location& out);

// Resolves a path that must name a directory (the last component is a directory, or the path ends
// in a backslash, or is a bare drive "C:"). Errors: kInvalidDrive, kPathNotFound.
uint16_t ResolveDirectory(std::string_view path, Location& out);

// The host folder of the current directory of a drive (0 = A:), or of the current drive for 0xFF.
std::string HostCurrentDirectory(uint8_t drive = 0xFF);

// True when the host path lies inside the host folder of the drive (no symbolic link leads out).
bool IsInsideDrive(uint8_t drive, const std::string& hostPath);

}  // namespace hostdos::dos
