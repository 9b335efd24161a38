// The line reader and lower-casing shared by every reader of ZANTOLIX.INI, ZANTOLIX.SYS and the
// description files, and the key/value split of their settings lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/fixed_text.h"

// The longest line a reader keeps; the rest of a longer line is skipped up to its line end.
constexpr uint8_t kConfigLineMax = 81;
using ConfigLine = Text<kConfigLineMax>;

// A DOS text file open for reading, with its read buffer. Every DOS call on it is checked: a failure
// ends the program with the run-time I/O error.
struct ConfigFile {
  uint16_t handle;
  uint16_t filled;  // bytes in buffer
  uint16_t next;    // index of the next unread byte
  uint8_t ended;    // the end of the file or a Ctrl-Z was reached
  uint8_t cut;      // the last line read was longer than kConfigLineMax and lost its end
  char buffer[128];
};

void OpenConfigFile(ConfigFile& file, const char* path);
void CloseConfigFile(ConfigFile& file);

// The next line of the file; false when there is none. Characters of code 32 or less before a line
// are skipped (so are empty lines); a line ends before its CR or LF, a Ctrl-Z or the end of the file,
// and a Ctrl-Z ends the file. Blanks inside and at the end of a line stay.
bool ReadConfigLine(ConfigFile& file, ConfigLine& line);

// 'A'..'Z' to 'a'..'z'; every other byte unchanged.
LongText LowerCase(std::string_view text);
// 'a'..'z' to 'A'..'Z', as DOS shows the names of files.
LongText UpperCase(std::string_view text);

// A settings line "#key=value": key = the lower-cased characters before the first '=' (empty without
// '='), value = the lower-cased characters after it (the whole line without '='), each cut to its
// capacity. Blanks are kept: they belong to the key or the value.
void SplitSettingsLine(const ConfigLine& line, Text<42>& key, Text<80>& value);

// Writes the text and CR LF to an open file; a DOS error or a short write (disk full) ends the
// program with the run-time I/O error.
void WriteConfigLine(uint16_t handle, std::string_view text);
