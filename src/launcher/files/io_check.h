// The run-time I/O error report: every file operation of the program's own is tested at once, and a
// failure ends the program with one line naming the DOS error, exit code 100 + that number.
#pragma once

#include <cstdint>

[[noreturn]] void RunTimeIoError(uint16_t dosError);

inline void IoCheck(uint16_t dosError) {
  if (dosError != 0) RunTimeIoError(dosError);
}
