// Runs of the real launcher in a headless session, on a game tree split over two drive folders:
// C: holds the program's directory \ZANTOLIX, D: the game (\HHCD, \HH and the stores), so that the
// program's directory and the game drive's directory differ as they do on a user's machine.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/session_fixture.h"

namespace test_support {

struct LauncherTree {
  TempDir c;
  TempDir d;
  fs::path program;  // host folder of C:\ZANTOLIX
  std::vector<std::string> ini = DemoIniLinesForD();

  LauncherTree();
  fs::path Game(const std::string& relative) const { return d.path() / relative; }
  // Writes `ini` again after a test changed it.
  void WriteIni() const;

  static std::vector<std::string> DemoIniLinesForD();
};

struct LauncherRun {
  std::vector<std::string> parameters = {};  // after zantolix.exe
  std::vector<std::string> script = {};      // lines of the input script
  std::vector<std::string> options = {};     // further options of hostdos run, e.g. {"--cdrom", "no"}
  std::string command = "zantolix.exe";
};

RunResult RunLauncher(const LauncherTree& tree, const LauncherRun& run);

// The lines of a file split at CR LF (the last line without its CR LF when there is none).
std::vector<std::string> CrLfLines(const std::string& bytes);

// True when `out` has the lines in this order (not necessarily adjacent).
bool HasLinesInOrder(const std::string& out, const std::vector<std::string>& lines);

}  // namespace test_support
