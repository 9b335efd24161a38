// libzip sources over the DOS file layer, so the archivers never open a host path themselves: a
// member's data is read from its DOS file, opened only while libzip reads it, and the ZIP file is
// read and rewritten beneath its drive's folder (a fresh file beside it that then takes its place).
#pragma once

#include <zip.h>

#include <set>
#include <string>

#include "dos/dos_paths.h"

namespace archivers {

// The data of the DOS file `dosPath`; nullptr (with `error` set) when the source cannot be made.
zip_source_t* MemberSource(const std::string& dosPath, zip_error_t* error);

// The ZIP file at `archive` (a resolved file location; it need not exist yet), readable and writable.
// The members named in `levelNames` (stored names) are marked with `levelBits` (see
// SetDeflateLevelBits) in the new archive before it takes the old one's place: libzip marks levels its
// own way, and keeps a replaced member's old marks.
zip_source_t* ArchiveSource(const hostdos::dos::Location& archive, zip_error_t* error,
                            std::set<std::string> levelNames = {}, uint16_t levelBits = 0);

}  // namespace archivers
