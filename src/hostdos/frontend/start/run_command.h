// `hostdos run`: starts a session, runs one DOS command line in it and returns its errorlevel.
#pragma once

namespace hostdos::frontend {

// `play` (the desktop entry's command): without a terminal on standard error, the problems that end
// the run before its window opens are shown in a message box too.
int RunCommand(int argc, char** argv, bool play = false);

}  // namespace hostdos::frontend
