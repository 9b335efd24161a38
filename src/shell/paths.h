// Path text helpers shared by the file commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_paths.h"
#include "text/dos_path.h"

namespace shell {

using dospath::DirectoryPart;
using dospath::ExtensionOf;
using dospath::JoinDosPath;
using dospath::NamePart;
using hostdos::dos::DirectoryDosPath;
// The current drive and directory, "C:\ZANTOLIX".
std::string CurrentDirectoryPath();

// Resolves a source pattern of COPY, DEL or MOVE: an existing directory named without wildcards
// stands for all its files ("dir" means "dir\*.*"). `wholeDirectory` tells that this happened.
uint16_t ResolveSource(std::string_view path, hostdos::dos::Location& where, bool& wholeDirectory);

// The DOS message for a path error (path not found, invalid drive ...).
const char* PathErrorMessage(uint16_t error);

}  // namespace shell
