// How setup puts one file of the launcher directory (or the session config) in place, by its mode,
// and says so at once, so that a failure later still leaves the list on the screen.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

#include "setup/setup.h"

namespace setup {

struct Report {
  bool changedAny = false;
  void Made(const std::string& path);
  void Replaced(const std::string& path, const std::string& kept);
  void Kept(const std::string& path);
};

struct SetupFile {
  const char* name;
  std::string bytes;  // a new file's
  mode_t mode;
  bool userFile;  // the user may have edited it: kept beside as NAME.old when replaced
};

// Makes `file` in `folder`, or in --update and --force mode puts `bytes` in its place (an update
// replaces only the program and merges the description files, which `merge` does). False with `error`
// said on a failure.
bool PlaceFile(const std::filesystem::path& folder, const SetupFile& file, Mode mode, Report& report,
               std::string& error, const std::function<std::string(const std::string&)>& merge = nullptr);

}  // namespace setup
