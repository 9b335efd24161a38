// The date and time as DATE, TIME and the prompt's $d and $t show them.
#pragma once

#include <string>

namespace shell {

std::string DosDate();  // "Tue 12-22-2026"
std::string DosTime();  // "18:58:12.00"

}  // namespace shell
