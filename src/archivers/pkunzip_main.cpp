// PKUNZIP.EXE on the Z: drive.
#include <string>
#include <vector>

#include "pkunzip.h"
#include "dos/dos_exec.h"
#include "session/session.h"

int main(int argc, char** argv) {
  hostdos::Session();
  return archivers::RunPkunzip(hostdos::dos::SplitParameters(hostdos::dos::CommandTail(argc, argv)), archivers::ConsoleReport());
}
