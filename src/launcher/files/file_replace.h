// Rewriting a file of the program's own without a moment in which it is cut short: the new content is
// written to a new file that takes the old one's place in one step once it is whole. A failure on the
// way (a full disk, a cut-off run) leaves the old file as it was.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/fixed_text.h"

// `name` in the directory `directory` (with drive, as "C:\ZANTOLIX"; empty for the current one).
LongText PathIn(std::string_view directory, std::string_view name);

// Creates the new file that is to take the place of `path`; a file error ends the program (run-time
// I/O error).
uint16_t BeginReplacement(const LongText& path);
// Closes the new file, which puts it in its place; a file error ends the program.
void FinishReplacement(uint16_t handle);
