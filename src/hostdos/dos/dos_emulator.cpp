#include "dos/dos_emulator.h"

#include <cstdlib>

#include "dos/dos_errors.h"

namespace hostdos::dos {

const char* EmulatorCommand() {
  const char* command = std::getenv("HOSTDOS_EMULATOR");
  return command && *command ? command : "dosbox";
}

uint16_t RunInEmulator(const Location&, std::string_view, uint8_t& exitCode) {
  exitCode = 0;
  return kInvalidFormat;
}

}  // namespace hostdos::dos
