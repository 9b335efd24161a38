// What a stored member name may become on a DOS disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace archivers {

// The directory components and the file name of a stored name ("SUB/GAME.DAT" -> {"SUB",
// "GAME.DAT"}), with "/" and "\" both separating and "." components dropped. A directory entry
// ("SUB/") ends in an empty component. Nothing (nullopt) for a name that would leave the directory
// it is extracted into: an absolute path, a drive letter or any ':' , or a ".." component.
std::optional<std::vector<std::string>> MemberComponents(std::string_view stored);

// The last component of a stored name, after any "/", "\" or ":" ("../../UP.TXT" -> "UP.TXT"), the
// name alone under which a member lands when its stored path is dropped. "" when that is no file name
// ("..", "." or nothing).
std::string LeafOf(std::string_view stored);

// The DOS name a stored component is written under, in code page 437 (a UTF-8 name mapped to it): the
// component itself when it is a valid 8.3 name (its case kept), else a name made from it as DOS
// truncates one (8 characters of the name, 3 of the last extension, characters DOS forbids as '_').
// "" when no name can be made.
std::string ShortNameFor(std::string_view stored);

}  // namespace archivers
