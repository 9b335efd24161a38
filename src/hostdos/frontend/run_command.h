// `hostdos run`: starts a session, runs one DOS command line in it and returns its errorlevel.
#pragma once

namespace hostdos::frontend {

int RunCommand(int argc, char** argv);

}  // namespace hostdos::frontend
