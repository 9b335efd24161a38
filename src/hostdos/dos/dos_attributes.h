// Host storage of DOS attributes: read-only is the host write permission; hidden, system and archive
// are kept in the extended attribute user.DOSATTRIB as the text "0xNN".
#pragma once

#include <sys/stat.h>

#include <cstdint>

namespace hostdos::dos {

// The attributes of an open host entry (directories have kDirectory). Files without the extended
// attribute count as archive only, as files fresh from a DOS copy do. `fd` may be an O_PATH
// descriptor, which shows the read-only bit and the kind only.
bool ReadHostAttributes(int fd, uint8_t& attributes);
// The same with the entry's status already known.
bool ReadHostAttributes(int fd, const struct stat& info, uint8_t& attributes);
// The same for the entry `name` of the folder open on `folder` (a file or a directory itself, its
// status known), read without opening the entry. False when this kernel cannot read it so: open
// the entry and ask ReadHostAttributes.
bool ReadHostAttributesAt(int folder, const char* name, const struct stat& info, uint8_t& attributes);

// Stores the attributes of an open file (kDirectory and kVolume are ignored). Returns an errno value.
int WriteHostAttributes(int fd, uint8_t attributes);

}  // namespace hostdos::dos
