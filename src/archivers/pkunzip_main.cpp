// PKUNZIP.EXE on the Z: drive.
#include <string>
#include <vector>

#include "console/console.h"
#include "pkunzip.h"
#include "session/session.h"

int main(int argc, char** argv) {
  hostdos::Session();
  int code = archivers::RunPkunzip(std::vector<std::string>(argv + 1, argv + argc), archivers::ConsoleReport());
  hostdos::console::FlushMirror();
  return code;
}
