// ZANTOLIX.INI: the user's 23 settings, named in the table the setup writes them by (inikeys/ini_keys.h).
#pragma once

// Reads ZANTOLIX.INI from the current directory into LaunchSettings, testing each value against the
// drives as it goes. Returns only when every line was accepted and there were exactly 23 settings
// lines; every fault ends the program on the error screen.
void ReadIniFile();
