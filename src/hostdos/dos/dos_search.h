// Find-first/find-next whose whole state lives in the caller's search record, as on DOS: any number
// of searches can run interleaved, and a record can be copied or dropped at any time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dos/dos_files.h"

namespace hostdos::dos {

// The bytes of a search record that hold the state: the searched directory (a number for its DOS
// path, from a table this program keeps), the attribute mask, the name pattern and the name found last.
constexpr size_t kSearchStateSize = 31;

// fn 4Eh: the first match of `pattern` (see FindFirst in dos_files.h), its state written to `state`.
uint16_t SearchFirst(std::string_view pattern, uint8_t mask, uint8_t* state, FindResult& result);

// fn 4Fh: the next match in name order after the one found last; kNoMoreFiles at the end, or when
// `state` holds no search.
uint16_t SearchNext(uint8_t* state, FindResult& result);

}  // namespace hostdos::dos
