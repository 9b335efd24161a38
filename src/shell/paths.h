// Path text helpers shared by the file commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_paths.h"

namespace shell {

// The last component of a DOS path (after the last '\' or the drive colon).
std::string_view NamePart(std::string_view path);
// Everything before the last component, with its '\' or ':' ("c:\dir\x.txt" gives "c:\dir\").
std::string_view DirectoryPart(std::string_view path);
// The extension of the last component without the dot, or "".
std::string_view ExtensionOf(std::string_view path);

// "C:\DIR\NAME" from a drive, a canonical directory ("" for the root) and a name.
std::string JoinDosPath(uint8_t drive, std::string_view dosDir, std::string_view name);
// The full DOS path of a directory location ("C:\" or "C:\DIR").
std::string DirectoryDosPath(const hostdos::dos::Location& where);
// The current drive and directory, "C:\ZANTOLIX".
std::string CurrentDirectoryPath();

// Resolves a source pattern of COPY, DEL or MOVE: an existing directory named without wildcards
// stands for all its files ("dir" means "dir\*.*"). `wholeDirectory` tells that this happened.
uint16_t ResolveSource(std::string_view path, hostdos::dos::Location& where, bool& wholeDirectory);

// The DOS message for a path error (path not found, invalid drive ...).
const char* PathErrorMessage(uint16_t error);

}  // namespace shell
