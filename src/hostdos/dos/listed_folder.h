// A folder a listing came from, opened so that its files can be opened on another thread.
#pragma once

#include <cstdint>
#include <memory>

#include "dos/dos_file.h"
#include "dos/dos_files.h"

namespace hostdos::dos {

// The folder of a directory location, opened for a thread of its own (a copy's fill thread): it has
// descriptors of its own, which nothing on the thread that opened it closes, and it opens the entries
// FindAll listed there by their names, without looking up their paths again.
class ListedFolder;

// Opens the directory location `folder`; nullptr when it cannot be opened.
std::shared_ptr<const ListedFolder> OpenListedFolder(const Location& folder);

// Opens the entry `entry`, which FindAll listed in that folder, for reading; a link is followed through
// the drive's folder as far as it stays inside. Safe on any thread. The DOS error.
uint16_t OpenListedFile(const ListedFolder& folder, const FindResult& entry, File& out);

}  // namespace hostdos::dos
