// Reading the members of a plain ZIP file straight from its central directory, without libzip: one
// read of the end record and the directory. Anything it is not sure of is left to libzip.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "zip_reader.h"

namespace archivers {

// The members of the archive open on `fd`, `size` bytes long, when it is plain and consistent: one
// end record, which its comment takes to the end of the file, on one disk and without ZIP64; the
// directory right before it holding exactly the entries it counts; every member stored or
// deflated, not encrypted, its name, extra field and header inside the file and read the same way
// by libzip. False on any doubt, with `members` unspecified: the archive is then libzip's to read.
bool ReadPlainDirectory(int fd, uint64_t size, std::vector<Member>& members);

// A member's read-only, hidden and system attributes from the system that made it (the high byte of
// "version made by") and its external attributes: DOS-like systems keep them, Unix a mode.
uint8_t DosAttributesOf(uint8_t opsys, uint32_t external);

// A DOS time and date as libzip gives it: the local time, daylight saving as mktime decides.
time_t DosTimeToLocal(uint16_t time, uint16_t date);

}  // namespace archivers
