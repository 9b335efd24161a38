// PKZIP.EXE: adds DOS files to a ZIP file, optionally moving them into it (-m).
#pragma once

#include <string>
#include <vector>

#include "report.h"

namespace archivers {

// Runs with the program's parameters (the blank-separated words of its command tail) in the current
// session and returns its exit code (ZipExit). Files are stored under their DOS names in capitals,
// without paths; a member of the same name is replaced. Hidden and system files are not added.
int RunPkzip(const std::vector<std::string>& words, const Report& report);

}  // namespace archivers
