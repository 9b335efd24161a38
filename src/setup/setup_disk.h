// How `hostdos setup` writes into the launcher directory and the game folder: names looked up as DOS
// sees them (without regard to case), new files linked into place whole, replaced files renamed over
// with the old one kept beside.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace setup {

// The entry of `folder` that DOS would take for `name`, or an empty path.
std::filesystem::path DosEntry(const std::filesystem::path& folder, const std::string& name);

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

enum class Outcome { Made, Kept, Failed };

// Writes a file that does not exist yet; Kept when one of that name (as DOS sees it) is there.
Outcome WriteNewFile(const std::filesystem::path& folder, const std::string& name, const std::string& bytes,
                     mode_t mode, std::string& error);

// Puts `bytes` in place of `file`, which exists: the old file stays beside as `keptAs` when that is not
// empty (an earlier one of that name is replaced), and a power cut at any moment leaves either the old
// or the new file under the name. Kept when the file holds these bytes already.
Outcome ReplaceFile(const std::filesystem::path& file, const std::string& bytes, mode_t mode,
                    const std::filesystem::path& keptAs, std::string& error);

}  // namespace setup
