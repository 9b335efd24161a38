// The session config file (hostdos.conf): sections [drives], [machine], [display], [dos] and [network], one
// "key = value" a line, "#" or ";" starting a comment. Options on the command line override it; both
// go through ApplySetting, so a value means the same, and is refused the same, in either place.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace hostdos::frontend {

struct SessionConfig {
  std::map<char, std::string> drives;  // 'C' -> host folder
  char cdromDrive = 0;                 // [drives] cdrom = E: the CD-ROM drive, 0 for none
  std::string currentDirectory;        // "C:\ZANTOLIX"
  bool cdrom = true, ipx = true, ansi = true, mouse = true;
  bool headless = false;
  int scale = 3;
  bool aspect = false;
  bool fullscreen = false;
  int idleLimitSeconds = 60;  // headless: session time allowed once the script is used up
  std::string emulator = "dosbox";
  std::string emulatorConfig;  // [dos] emulator config = FILE: the user's own DOSBox settings
  std::string ipxnet;          // [network] ipxnet: DOSBox's IPX tunnel, "connect HOST [PORT]"
                               // or "startserver [PORT]"
  std::string path;            // added to PATH after Z:\ ("C:\UTIL;D:\BIN")
  std::string trusted;         // [dos] trusted: host programs on the drives that run natively,
                               // blank-separated DOS paths ("D:\HH\HHCD\H&H.EXE")
  std::vector<std::pair<std::string, std::string>> environment;
  std::string command;             // the DOS command line to run when none is given
  std::vector<std::string> files;  // the config files read, in order
};

// Reads the file into `config`; relative host folders are taken relative to the file's folder.
// Returns false with a message in `error` when the file cannot be read or a line is not understood.
bool ReadSessionConfig(const std::string& file, SessionConfig& config, std::string& error);

// Applies one setting of a section ("drives", "machine", "display", "dos"); `key` is lower case. A
// relative drive folder is taken relative to `base`. False with the reason in `why` when the section,
// key or value is not understood.
bool ApplySetting(const std::string& section, const std::string& key, const std::string& value,
                  const std::filesystem::path& base, SessionConfig& config, std::string& why);

// "yes"/"no" (also on/off, true/false, 1/0).
bool ParseYesNo(const std::string& text, bool& value);

// A whole decimal number from `low` to `high`, digits only ("3x", " 3" and "" are refused).
bool ParseWholeNumber(const std::string& text, int low, int high, int& value);

}  // namespace hostdos::frontend
