// hostdos: the front end of the emulated DOS PC.
#include <cstdio>
#include <cstring>

#include "frontend/run_command.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return hostdos::frontend::RunCommand(argc - 2, argv + 2);
  std::fprintf(stderr, "usage: hostdos run [OPTIONS] [--] DOS-COMMAND-LINE   (hostdos run --help)\n");
  return 2;
}
