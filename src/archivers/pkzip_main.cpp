// PKZIP.EXE on the Z: drive.
#include <string>
#include <vector>

#include "pkzip.h"
#include "session/session.h"

int main(int argc, char** argv) {
  hostdos::Session();
  return archivers::RunPkzip(std::vector<std::string>(argv + 1, argv + argc), archivers::ConsoleReport());
}
