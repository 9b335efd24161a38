// PKZIP.EXE on the Z: drive.
#include <cstdlib>
#include <string>
#include <vector>

#include "dos/dos_exec.h"
#include "pkzip.h"
#include "session/session.h"

int main(int argc, char** argv) {
  // Without TZ the C library looks at /etc/localtime again at every conversion of a local time
  // (libzip makes one for each member of an archive added to); named, the same zone is read once.
  setenv("TZ", ":/etc/localtime", 0);
  hostdos::Session();
  return archivers::RunPkzip(hostdos::dos::SplitParameters(hostdos::dos::CommandTail(argc, argv)),
                             archivers::ConsoleReport());
}
