// Checks of a ZIP archive against the loose files beside it, read by the program itself: a member is
// verified loose when a file of its name lies in the current directory with the size and CRC-32 that
// the archive's central directory records. An archive may be deleted only when all its members are.
#pragma once

#include <string_view>

#include "files/probes.h"

// True when the archive (in the current directory) can be read and every member lies loose.
bool MembersAllLoose(std::string_view archive);

// The same for the loose files in `directory` (a path ending in a backslash, or empty for the
// current directory).
bool MembersAllLooseIn(std::string_view archive, std::string_view directory);

// True when the archive can be read, no two members share a name, and a file of each member's name
// lies in `directory` (as for MembersAllLooseIn), whatever its content.
bool MemberNamesAllLooseIn(std::string_view archive, std::string_view directory);

// True when both archives can be read and every member of `archive` has a member of its name in
// `other` (whatever its content).
bool MemberNamesAllIn(std::string_view archive, std::string_view other);

// True when the archive holds a member named `member` (without regard to case) whose size and CRC-32
// are those of the loose file `loose`.
bool ArchiveHoldsFile(std::string_view archive, std::string_view member, std::string_view loose);

// True when the archive holds a member named `member` (without regard to case), whatever its content.
bool ArchiveHasMember(std::string_view archive, std::string_view member);

// The lower-cased names of the archive's members (at most kNameListSize). True only when the archive
// was read and every member is in the list: none has a directory or a name longer than 8.3.
bool ListMembers(std::string_view archive, NameList& names);

// True when both files can be read and have the same size and CRC-32.
bool SameContent(std::string_view first, std::string_view second);
