#include "frontend/start/setup_command.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/options/command_line.h"
#include "frontend/options/config_place.h"
#include "frontend/start/program_files.h"
#include "setup/setup.h"

namespace hostdos::frontend {

namespace fs = std::filesystem;

namespace {

// The options and the one game folder: -1 to go on, else the exit status (the usage printed, or a
// fault of the command line said).
int ParseSetupArguments(int argc, char** argv, setup::Mode& mode, std::string& folder) {
  std::vector<std::string> folders;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kRunUsage, stdout);
      return 0;
    }
    if (arg == "--update" || arg == "--force") {
      setup::Mode wanted = arg == "--update" ? setup::Mode::Update : setup::Mode::Force;
      if (mode != setup::Mode::New && mode != wanted)
        return CommandLineError("setup takes --update or --force, not both");
      mode = wanted;
    } else if (arg.starts_with("-") && arg != "-") {
      return CommandLineError("setup: unknown option " + arg);
    } else {
      folders.push_back(arg);
    }
  }
  if (folders.size() != 1)
    return CommandLineError(folders.empty() ? "setup: name the game folder" : "setup: name one game folder");
  folder = folders[0];
  return -1;
}

}  // namespace

int SetupCommand(int argc, char** argv) {
  setup::Mode mode = setup::Mode::New;
  std::string folder;
  if (int status = ParseSetupArguments(argc, argv, mode, folder); status >= 0) return status;
  setup::SetupHost host;
  std::error_code code;
  host.hostdos = fs::read_symlink("/proc/self/exe", code);
  if (ProgramFiles files; FindProgramFiles(files, host.noLauncher)) host.launcherProgram = files.launcher;
  host.configFolder = SessionConfigFolder();
  host.configOfLauncher = [&host](const fs::path& launcher) {
    return ConfigOfLauncherFolder(host.configFolder, launcher);
  };
  return setup::Setup(folder, mode, host);
}

}  // namespace hostdos::frontend
