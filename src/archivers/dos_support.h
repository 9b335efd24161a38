// The few DOS path operations both archivers share.
#pragma once

#include <string>
#include <string_view>

#include "dos/dos_paths.h"

namespace archivers {

// "D:\HH\HHCD" for a resolved directory location (its drive and dosDir); "D:\" for a root.
std::string DosDirectory(const hostdos::dos::Location& location);

// "D:\HH" + "GAME.DAT" -> "D:\HH\GAME.DAT"; no second backslash after a root.
std::string JoinDos(std::string_view directory, std::string_view name);

// The last component of a DOS path or pattern: "d:\x\*.txt" -> "*.txt".
std::string_view LastComponent(std::string_view path);

// Resolves a directory, creating it and every missing directory above it on the way.
uint16_t ResolveOrCreateDirectory(std::string_view path, hostdos::dos::Location& out);

}  // namespace archivers
