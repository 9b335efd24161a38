// PKUNZIP.EXE: extracts the members of a ZIP file into a DOS directory.
#pragma once

#include <string>
#include <vector>

#include "report.h"

namespace archivers {

// Runs with the program's parameters (the blank-separated words of its command tail) in the current
// session and returns its exit code (UnzipExit). Never reads standard input: a file that already
// exists is skipped unless -o is given.
int RunPkunzip(const std::vector<std::string>& words, const Report& report);

}  // namespace archivers
