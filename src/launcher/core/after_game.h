// The after-game run: "printbar" right after the game, "fix" when the crash marker shows that the
// last game never reached its after-game line. Both put back what the launch took out of place.
#pragma once

// Reads everything it needs from the command line (mode, startDir, gameType, "cd"/"hd", gameDriveDir)
// and a short reading of ZANTOLIX.INI; shows no menus. Ends the program with exit code 0.
[[noreturn]] void RestoreAfterGame();
