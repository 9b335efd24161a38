// The launcher's installer, run as `hostdos setup GAME-FOLDER`: lays out a launcher directory beside a
// game folder (ZANTOLIX\ with the launcher's files, the stores its ZANTOLIX.INI names, the session
// config in the configuration folder). It is a library of its own, beside the launcher: what it needs of
// hostdos, the program that runs it, comes in a SetupHost.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace setup {

// New makes only what is missing; Update also replaces the launcher's stand-in and merges the
// description files; Force writes every file anew, those the user may have edited kept beside as
// NAME.old.
enum class Mode { New, Update, Force };

struct SetupHost {
  std::filesystem::path hostdos;          // the hostdos executable: runs the launcher once for its batch file
  std::filesystem::path launcherProgram;  // the installed ZANTOLIX.EXE; empty with the reason in `noLauncher`
  std::string noLauncher;
  std::filesystem::path configFolder;  // where session configs live; empty when no folder is named
  // The config in `configFolder` whose session runs the launcher directory `launcher`, or empty.
  std::function<std::filesystem::path(const std::filesystem::path& launcher)> configOfLauncher;
};

// Sets up beside `gameFolder`, saying on standard output what it made, replaced or kept as it goes, and
// on standard error why it stopped. The exit status: 0, 1 for a failure on the way, 2 for a game
// folder that cannot be set up.
int Setup(const std::string& gameFolder, Mode mode, const SetupHost& host);

}  // namespace setup
