// Putting an extracted file in place on the host without ever writing through an existing entry.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "zip_reader.h"

namespace archivers {

// Creates a fresh temporary file in `hostDir` (a name DOS cannot see), lets `fill` write the data
// to it, gives it the time `mtime`, and renames it to `finalPath`, which must lie in `hostDir`. A
// file or symbolic link of that name is replaced, never opened, so nothing outside the directory
// can be written. On any failure the temporary file is removed and `finalPath` is left as it was.
ExtractStatus InstallFile(const std::string& hostDir, const std::string& finalPath, time_t mtime,
                          const std::function<ExtractStatus(int fd)>& fill);

}  // namespace archivers
