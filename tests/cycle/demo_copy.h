// The fixture of the cycle tests: a fresh copy of the demo installation in a temporary folder, run by
// the real front end with the real interpreter, archivers, launcher and stand-in game.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/session_fixture.h"

namespace cycle {

namespace fs = std::filesystem;
using test_support::RunResult;

class DemoCopy {
 public:
  DemoCopy();

  // Host paths of DOS files: C("ZANTOLIX\\ZANTOLIX.BAT"), D("HH\\HHCD"). Names are looked up without
  // regard to case, as DOS finds them; a missing name keeps the case given.
  fs::path C(const std::string& dosPath = "") const;
  fs::path D(const std::string& dosPath = "") const;
  const fs::path& root() const { return root_.path(); }

  // Runs the DOS command line headless in C:\ZANTOLIX with the demo's hostdos.conf; `script` holds the
  // lines of an input script (the user's keys and clicks), if any; `environment` entries NAME=VALUE
  // are set for the front end.
  RunResult Run(const std::string& commandLine, const std::vector<std::string>& options = {},
                const std::vector<std::string>& script = {}, const std::vector<std::string>& environment = {}) const;

  // The arguments of `hostdos` for that run (the script written to its file).
  std::vector<std::string> RunArguments(const std::string& commandLine, const std::vector<std::string>& options = {},
                                        const std::vector<std::string>& script = {}) const;

  // Sets the value of a settings line ("#key=value") of ZANTOLIX.INI.
  void SetIni(const std::string& key, const std::string& value) const;
  // Puts lines into ZANTOLIX.INI right after the settings line of `key`.
  void InsertIniLines(const std::string& key, const std::vector<std::string>& lines) const;

  // Writes C:\ZANTOLIX\<name> with CR LF line ends.
  void WriteBatch(const std::string& name, const std::vector<std::string>& lines) const;

 private:
  fs::path Find(const fs::path& drive, const std::string& dosPath) const;
  test_support::TempDir root_;
};

// The lines a launch leaves to the interpreter, as the launch variant of ZANTOLIX.BAT runs them after
// the program: the game in its version directory, then the after-game run. `prepare` comes first and
// stands for the file work of the menu screens. The game drive starts at its root (D:\), and the
// run ends with one report line each about the current directories it leaves:
// "[program directory]" when it is C:\ZANTOLIX, "[game drive at D:\]" when D:'s is the root again.
struct AfterGameCycle {
  std::vector<std::string> prepare;
  std::string gameType = "GDI";
  bool hardDisk = false;
  std::string gameOptions;  // after "h&h.exe "
};
// Writes the crash marker and CYCLE.BAT, then runs it.
RunResult RunAfterGameCycle(const DemoCopy& demo, const AfterGameCycle& cycle,
                            const std::vector<std::string>& options = {});

// Upper-cased names of the files in a host folder that begin with `prefix` (any case), sorted.
std::vector<std::string> FilesIn(const fs::path& folder, const std::string& prefix = "");
// Upper-cased member names of a ZIP archive, sorted (read with the host's unzip).
std::vector<std::string> ZipMembers(const fs::path& archive);
// The content of one member of a ZIP archive, its name matched without regard to case; empty when
// it is not there.
std::string ZipMemberText(const fs::path& archive, const std::string& member);
// The lines of text split at LF, each without its CR.
std::vector<std::string> Lines(const std::string& text);
// True when `text` has these lines in this order (others may lie between them).
bool HasLinesInOrder(const std::string& text, const std::vector<std::string>& lines);
// True when `text` has these lines one right after the other.
bool HasLinesInARow(const std::string& text, const std::vector<std::string>& lines);
// The banner line of the launcher's text screens.
std::string BannerLine();

// True when the host program (nasm, dosbox) is on the PATH.
bool HostHas(const std::string& program);

}  // namespace cycle
