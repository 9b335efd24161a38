// Test support: temporary drive folders, an in-process session, and runs of the real front end.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "session/session_state.h"
#include "support/build_tree.h"

namespace test_support {

namespace fs = std::filesystem;

// A fresh temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& relative) const { return path_ / relative; }

 private:
  fs::path path_;
};

// A variable of this process's environment as it was when this was made, put back when it goes.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name);
  ~SavedVariable();
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  std::string name_, value_;
  bool had_ = false;
};

// Host programs on the drives that sessions started while it lives run natively: it adds their DOS
// paths to the trusted ones of this process's environment (which a front end started from here and an
// in-process session take), and gives back the earlier ones when it goes.
class TrustedPrograms {
 public:
  explicit TrustedPrograms(const std::vector<std::string>& dosPaths = {});
  ~TrustedPrograms();
  TrustedPrograms(const TrustedPrograms&) = delete;
  TrustedPrograms& operator=(const TrustedPrograms&) = delete;
  void Add(const std::string& dosPath);

 private:
  SavedVariable saved_;
};

// A session created in this process, as the front end creates one, with this process attached to it:
// the DOS services, the console and the machine interface then work on it directly. The machine flags
// are all on. Only one may exist at a time.
class InProcessSession {
 public:
  InProcessSession();
  ~InProcessSession();
  InProcessSession(const InProcessSession&) = delete;
  InProcessSession& operator=(const InProcessSession&) = delete;

  // Maps a drive letter to a host folder (created when missing) and makes it current when asked.
  void Mount(char letter, const fs::path& folder, bool makeCurrent = false);
  hostdos::SessionState& state();
  // Queues DOS key codes in the keyboard buffer (a character, or 0 then a scan code).
  void QueueKeys(const std::string& codes);
  // The text screen as 25 lines of characters with trailing blanks removed.
  std::vector<std::string> ScreenLines() const;
  // The session runs the host program at this DOS path natively, as one its config names as trusted.
  void Trust(const std::string& dosPath) { trusted_.Add(dosPath); }

 private:
  TrustedPrograms trusted_;
  std::string name_;
  hostdos::SessionState* state_;
};

// While it lives, session configs (hostdos setup's, hostdos play's) are in `folder`/zantolix: it sets
// XDG_CONFIG_HOME for this process and the front ends started from here, and gives the old one back.
class ConfigHome {
 public:
  explicit ConfigHome(const fs::path& folder);
  ~ConfigHome();
  ConfigHome(const ConfigHome&) = delete;
  ConfigHome& operator=(const ConfigHome&) = delete;
  fs::path Configs() const { return folder_ / "zantolix"; }

 private:
  SavedVariable saved_{"XDG_CONFIG_HOME"};
  fs::path folder_;
};

struct RunResult {
  int status = -1;  // exit status of hostdos
  std::string out;  // its standard output (the console mirror)
  std::string err;  // its standard error
};

// Runs build/bin/hostdos with the arguments (e.g. {"run", "--headless", "--mount", "C=/tmp/x", "--",
// "zantolix.bat"}) and waits for it, at most `timeoutSeconds`.
RunResult RunHostdos(const std::vector<std::string>& args, int timeoutSeconds = 60);
// Runs another program the same way; each entry of `environment` is NAME=VALUE to set or NAME to unset.
RunResult RunProgram(const fs::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment = {}, int timeoutSeconds = 60);

// Whole-file helpers.
std::string ReadFile(const fs::path& file);
void WriteFile(const fs::path& file, const std::string& bytes);

// Paths of the built programs (and BinDir, BuildDir, SourceDir of build_tree.h).
fs::path ZDriveDir();    // build/bin/zdrive: COMMAND.COM, PKZIP.EXE, PKUNZIP.EXE
fs::path StandInGame();  // the stand-in game H&H.EXE
fs::path DemoDir();      // the demo installation as the build laid it out (never run)
// Assembles the nasm source `source` (a path below tests/, "cycle/data/dos_game.asm") into the .COM
// or .EXE file `program`; false when nasm failed.
bool AssembleDosProgram(const std::string& source, const fs::path& program);

}  // namespace test_support
