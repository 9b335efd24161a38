// The member listing of PKUNZIP -v and PKZIP -v: length, method, size, ratio, date, time, CRC-32,
// attributes and name of each member, and the totals.
#pragma once

#include <string>
#include <vector>

#include "report.h"
#include "zip_reader.h"

namespace archivers {

// "Stored", "DeflatN", "DeflatX", "DeflatF", "DeflatS" (the deflate level from the flag bits), ...
std::string MethodName(const Member& member);

// Lists the members, all of them or those MemberSelected picks, an encrypted one's name marked with
// a '*'. Returns how many were listed.
size_t ListMembers(const std::vector<Member>& members, const std::vector<std::string>& patterns, const Report& report);

// True when the member's name matches one of the patterns, or there are none: a pattern with a path
// ("SAVE\*.*") in that stored directory only, one without in any directory.
bool MemberSelected(const Member& member, const std::vector<std::string>& patterns);

}  // namespace archivers
