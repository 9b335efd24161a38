// Rewriting a file of the program's own without a moment in which it is cut short: the new content is
// written to a file of its own name beside the old one and then takes the old one's place in one step.
// A failure on the way (a full disk, a cut-off run) leaves the old file as it was.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/fixed_text.h"

// `name` in the directory `directory` (with drive, as "C:\ZANTOLIX"; empty for the current one).
LongText PathIn(std::string_view directory, std::string_view name);

// Creates or truncates the new file; a file error ends the program (run-time I/O error).
uint16_t BeginReplacement(const LongText& newPath);
// Closes the new file and puts it in the place of `path`; a file error ends the program.
void FinishReplacement(uint16_t handle, const LongText& newPath, const LongText& path);
