// The command line of `hostdos run`: the session config it names, the options that override it, and
// the DOS command line to run.
#pragma once

#include <string>

#include "frontend/devices/devices.h"
#include "frontend/options/config_file.h"

namespace hostdos::frontend {

extern const char* const kRunUsage;
extern const char* const kVersion;

// Says on standard error what is wrong, in one line, and where the usage is; returns status 2.
int CommandLineError(const std::string& why);

// Whether `option` of `hostdos run` takes the word after it as its value.
bool TakesValue(const std::string& option);

struct RunOptions {
  SessionConfig config;
  DeviceOptions devices;        // the input script and screenshot folder; the rest comes from `config`
  std::string commandLine;      // empty: the config's command
  bool help = false;            // --help: print kRunUsage and end
  bool defaultMachine = false;  // neither --config nor --mount: the demo installation is the machine
};

// Reads `baseConfig` (when not empty) and the config file named by --config first, then applies the
// options in order. False with the reason in `error` for an unknown option, a missing value or a value
// the config file would refuse.
bool ParseRunCommandLine(int argc, char** argv, RunOptions& options, std::string& error,
                         const std::string& baseConfig = std::string());

// Copies the session settings that the devices need into options.devices.
void FillDeviceOptions(RunOptions& options);

// Why a window cannot open here (no X11 or Wayland display named), or empty when one may.
std::string NoDisplayReason();

}  // namespace hostdos::frontend
