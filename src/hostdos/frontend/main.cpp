// hostdos: the front end of the emulated DOS PC.
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/command_line.h"
#include "frontend/run_command.h"
#include "frontend/setup_command.h"

// D-Bus, which SDL opens for the screen saver and input methods, keeps an allocation to the end that
// the leak checker of the sanitizer build would report as the front end's own.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char** argv) {
  using namespace hostdos::frontend;
  const std::string command = argc >= 2 ? argv[1] : "";
  if (command == "run") return RunCommand(argc - 2, argv + 2);
  if (command == "setup") return SetupCommand(argc - 2, argv + 2);
  if (command == "play") {
    // The desktop entry's command: a session from the config named, or the demo installation.
    if (argc > 3) {
      std::fprintf(stderr, "hostdos: play takes at most one config file\n%s", kRunUsage);
      return 2;
    }
    std::vector<char*> args;
    std::string option = "--config";
    if (argc == 3) args = {option.data(), argv[2]};
    return RunCommand(static_cast<int>(args.size()), args.data());
  }
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kRunUsage, stdout);
    return 0;
  }
  std::fprintf(stderr, "hostdos: %s\n%s", command.empty() ? "no command given" : ("unknown command " + command).c_str(),
               kRunUsage);
  return 2;
}
