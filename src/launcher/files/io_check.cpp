#include "files/io_check.h"

#include <cstdio>

#include "machine/machine.h"

namespace {

const char* DosErrorName(uint16_t error) {
  switch (error) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 4: return "too many open files";
    case 5: return "file access denied";
    case 6: return "invalid file handle";
    case 12: return "invalid file access code";
    case 15: return "invalid drive number";
    case 16: return "cannot remove current directory";
    case 17: return "cannot rename across drives";
    case 29: return "write fault";
    case 30: return "read fault";
    case 39: return "disk full";
    default: return "DOS error";
  }
}

}  // namespace

void RunTimeIoError(uint16_t dosError) {
  char line[96];
  std::snprintf(line, sizeof line, "Runtime error %u: DOS error %u (%s).", 100u + dosError, dosError,
                DosErrorName(dosError));
  machine::WriteLn(line);
  machine::KeepScreen();
  machine::Exit(static_cast<uint8_t>(100 + dosError));
}
