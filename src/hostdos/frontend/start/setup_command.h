// `hostdos setup [--update | --force] GAME-FOLDER`: the command line of the launcher's installer
// (src/setup), and what hostdos gives it: its own executable, the installed launcher and the
// configuration folder.
#pragma once

namespace hostdos::frontend {

int SetupCommand(int argc, char** argv);

}  // namespace hostdos::frontend
