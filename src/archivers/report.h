// Progress and warning lines of the archivers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace archivers {

// Receives one line at a time, without its line end.
using Report = std::function<void(std::string_view line)>;

// Lines to DOS standard output, each ended with CR LF (the callers redirect it to nul).
Report ConsoleReport();

// A stored name made safe to print, in code page 437 (a UTF-8 name mapped to it): control characters become '?'.
std::string Printable(std::string_view name);

}  // namespace archivers
