// PKZIP.EXE on the Z: drive.
#include <string>
#include <vector>

#include "pkzip.h"
#include "dos/dos_exec.h"
#include "session/session.h"

int main(int argc, char** argv) {
  hostdos::Session();
  return archivers::RunPkzip(hostdos::dos::SplitParameters(hostdos::dos::CommandTail(argc, argv)), archivers::ConsoleReport());
}
