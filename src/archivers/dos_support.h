// The few DOS path operations both archivers share.
#pragma once

#include <string>
#include <string_view>

#include "dos/dos_paths.h"
#include "text/dos_path.h"

namespace archivers {

using dospath::JoinDos;
using dospath::NamePart;
using hostdos::dos::DirectoryDosPath;

// Resolves a directory, creating it and every missing directory above it on the way.
uint16_t ResolveOrCreateDirectory(std::string_view path, hostdos::dos::Location& out);

}  // namespace archivers
