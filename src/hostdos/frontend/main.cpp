// hostdos: the front end of the emulated DOS PC.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/options/command_line.h"
#include "frontend/options/config_place.h"
#include "frontend/start/run_command.h"
#include "frontend/start/setup_command.h"

// D-Bus, which SDL opens for the screen saver and input methods, keeps an allocation to the end that
// the leak checker of the sanitizer build would report as the front end's own; so does SDL's X11 code
// with the window lists it asks for (XQueryTree) while the emulator's window lives inside ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:XQueryTree\n"; }

int main(int argc, char** argv) {
  using namespace hostdos::frontend;
  const std::string command = argc >= 2 ? argv[1] : "";
  if (command == "run") return RunCommand(argc - 2, argv + 2);
  if (command == "setup") return SetupCommand(argc - 2, argv + 2);
  if (command == "play") {
    // The desktop entry's command: a session from the config named (the first word that is not an
    // option), or the demo installation; every option of `run` may follow or come before it.
    std::vector<char*> args;
    std::string option = "--config", config;
    bool named = false;
    for (int i = 2; i < argc; ++i) {
      if (std::strcmp(argv[i], "--") == 0)
        return CommandLineError("play runs the config's command; use run for another");
      if (!named && argv[i][0] != '-' && (i == 2 || !TakesValue(argv[i - 1]))) {
        std::string error;
        config = FindPlayConfig(argv[i], error).string();
        if (config.empty()) return CommandLineError("play: " + error);
        args.insert(args.begin(), {option.data(), config.data()});
        named = true;
        continue;
      }
      if (named && argv[i][0] != '-' && !TakesValue(argv[i - 1]))
        return CommandLineError(std::string("play takes one config file, not also ") + argv[i]);
      args.push_back(argv[i]);
    }
    return RunCommand(static_cast<int>(args.size()), args.data(), true);
  }
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kRunUsage, stdout);
    return 0;
  }
  if (command == "--version" || command == "-V" || command == "version") {
    std::printf("hostdos %s\n", kVersion);
    return 0;
  }
  return CommandLineError(command.empty() ? "no command given" : "unknown command " + command);
}
