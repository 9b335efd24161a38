// Host storage of DOS attributes: read-only is the host write permission; hidden, system and archive
// are kept in the extended attribute user.DOSATTRIB as the text "0xNN".
#pragma once

#include <cstdint>
#include <string>

namespace hostdos::dos {

// The attributes of an existing host entry (directories have kDirectory). Files without the extended
// attribute count as archive only, as files fresh from a DOS copy do.
bool ReadHostAttributes(const std::string& hostPath, uint8_t& attributes);

// Stores the attributes of a file (kDirectory and kVolume are ignored). Returns an errno value.
int WriteHostAttributes(const std::string& hostPath, uint8_t attributes);

}  // namespace hostdos::dos
