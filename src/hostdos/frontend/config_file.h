// The session config file (hostdos.conf): sections [drives], [machine], [display] and [dos], one
// "key = value" a line, "#" or ";" starting a comment. Options on the command line override it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace hostdos::frontend {

struct SessionConfig {
  std::map<char, std::string> drives;      // 'C' -> host folder
  std::string currentDirectory;            // "C:\ZANTOLIX"
  bool cdrom = true, ipx = true, ansi = true, mouse = true;
  bool headless = false;
  int scale = 3;
  bool aspect = false;
  std::string emulator = "dosbox";
  std::string path;                        // added to PATH after Z:\ ("C:\UTIL;D:\BIN")
  std::vector<std::pair<std::string, std::string>> environment;
  std::string command;                     // the DOS command line to run when none is given
};

// Reads the file into `config`; relative host folders are taken relative to the file's folder.
// Returns false with a message in `error` when the file cannot be read or a line is not understood.
bool ReadSessionConfig(const std::string& file, SessionConfig& config, std::string& error);

// "yes"/"no" (also on/off, true/false, 1/0).
bool ParseYesNo(const std::string& text, bool& value);

}  // namespace hostdos::frontend
