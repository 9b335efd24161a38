// Writing a ZIP file through libzip: new members are added, members of the same name replaced.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "dos/dos_paths.h"

namespace archivers {

struct NewMember {
  std::string dosPath;  // the DOS file read when the archive is written
  std::string name;     // stored name
  time_t mtime = 0;
  uint8_t dosAttributes = 0;  // stored as MS-DOS attributes
};

enum class WriteStatus { Ok, NotZip, Truncated, Damaged, CannotOpenFile, DiskFull, CannotReplace, OutOfMemory };

struct WriteResult {
  WriteStatus status = WriteStatus::Ok;
  std::string detail;          // libzip's message when not Ok
  std::vector<bool> replaced;  // per new member: an existing member of the same name was replaced
};

// Opens (or creates, when `exists` is false) the archive at `location`, adds the members compressed
// at `level` (0 stores, 1..9 deflate), and writes it: into a temporary file beside it that then
// takes its place, so the old archive stays whole until the new one is complete.
WriteResult WriteArchive(const hostdos::dos::Location& location, bool exists, const std::vector<NewMember>& members,
                         int level);

// Deletes the members of the given indices (as ZipReader numbers them) from the archive at
// `location`, written the same way: a new file that takes the old one's place.
WriteResult DeleteMembers(const hostdos::dos::Location& location, const std::vector<uint64_t>& indices);

}  // namespace archivers
