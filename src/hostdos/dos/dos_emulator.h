// Running a DOS program (an MZ executable, or a .COM file that is not a host executable) in the DOS
// emulator that the session config names (DOSBox by default).
#pragma once

#include <cstdint>
#include <string_view>

#include "dos/dos_paths.h"

namespace hostdos::dos {

// The emulator command, from HOSTDOS_EMULATOR in the environment (set by the front end from the
// session config); "dosbox" when unset.
const char* EmulatorCommand();

// Runs the program in the emulator: its config mounts the session's drives except Z:, makes the current
// drive and directory current, runs the program with its command tail, and exits. Waits for it.
// Returns the DOS error of the start; the program's exit code goes to `exitCode` where the emulator
// can report it (else 0).
uint16_t RunInEmulator(const Location& program, std::string_view tail, uint8_t& exitCode);

}  // namespace hostdos::dos
