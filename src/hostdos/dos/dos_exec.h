// Loading and running programs (int 21h AH=4Bh) and the command search.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hostdos::dos {

struct ExecRedirect {
  int stdinFd = -1;  // host descriptors to give the child as its standard handles; -1 inherits
  int stdoutFd = -1;
};

// Runs the program at the DOS path `program` with the command tail `tail` and waits for it.
// A host executable (ELF, or a #! script with its run bit) that the session trusts (trusted_programs.h)
// runs directly, attached to the session, with its host working directory set to the folder of the
// DOS current directory, and a ZANTOLIX.EXE runs the installed launcher; any other host executable is
// refused (kAccessDenied, the reason on standard error). A DOS program (MZ header, or a .COM file that
// is not a host executable) runs in the session's DOS emulator. Returns the DOS error of the start (0
// when it ran); the exit code goes to `exitCode` and to the session's last exit code.
uint16_t Execute(std::string_view program, std::string_view tail, uint8_t& exitCode, const ExecRedirect& redirect = {});

// How StartHostProgram starts a program.
struct StartOptions {
  const std::vector<std::string>* environment = nullptr;  // "NAME=value"; nullptr: this process's
  bool ownGroup = false;                                  // in a process group of its own
  ExecRedirect redirect;
};

// Starts the host program at the DOS path `program` as Execute would, as a child of this process that
// dies with it, and does not wait for it: `child` gets its pid. Returns kInvalidFormat for a program
// that is not a host executable (Execute runs those), kAccessDenied for one that the session does not
// trust, and the DOS error of a start that failed.
uint16_t StartHostProgram(std::string_view program, std::string_view tail, const StartOptions& options, pid_t& child);

// Replaces this process by the host program at the DOS path `program`, as Execute would start it,
// instead of starting it as a child and waiting: returns only when it cannot (kInvalidFormat for a
// program that is not a host executable; Execute runs those).
uint16_t ExecuteInPlace(std::string_view program, std::string_view tail);

// Looks a command up as DOS does: a name with a directory or drive is taken as it is; otherwise the
// current directory and then every directory of PATH. A name without extension tries .COM, .EXE and
// .BAT in that order in each directory. Returns the full DOS path, or "" when nothing is found.
std::string FindProgram(std::string_view name);

}  // namespace hostdos::dos

namespace hostdos::dos {

// Execute gives a host program its DOS command tail, blanks kept, in HOSTDOS_TAIL, and the process id
// it is meant for in HOSTDOS_TAIL_PID, so that a program started by other means never takes the tail
// it inherited for its own.
constexpr const char* kTailVariable = "HOSTDOS_TAIL";
constexpr const char* kTailOwnerVariable = "HOSTDOS_TAIL_PID";

// The command tail this program was started with, the one reader for every program of ours: the
// tail Execute gave this very process, else the parameters joined by blanks.
std::string CommandTail(int argc, char** argv);

// The parameters of a command tail: its words separated by blanks and tabs.
std::vector<std::string> SplitParameters(std::string_view tail);

}  // namespace hostdos::dos
