#include "frontend/setup_command.h"

namespace hostdos::frontend {

int SetupCommand(int, char**) { return 2; }

}  // namespace hostdos::frontend
