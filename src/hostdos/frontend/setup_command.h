// `hostdos setup GAME-FOLDER`: lays out a launcher directory beside a game folder.
#pragma once

namespace hostdos::frontend {

int SetupCommand(int argc, char** argv);

}  // namespace hostdos::frontend
