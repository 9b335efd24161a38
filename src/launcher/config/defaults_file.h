// ZANTOLIX.SYS: the defaults the user chose in the menus.
#pragma once

// Reads ZANTOLIX.SYS from the current directory. A default game data without a description in
// gameDatDescriptions (which must be filled first) is reset to "0" and the file rewritten at once.
void ReadDefaultsFile();

// Creates ZANTOLIX.SYS anew with its seven lines from the current fields.
void WriteDefaultsFile();
