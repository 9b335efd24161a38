// The session's DOS environment and the host environment kept beside it.
//
// A host program's process environment holds only what the session puts there: its plumbing, under
// names that start with HOSTDOS_, and a few host variables that our programs' start and the test
// sanitizers need (kHostProgramVariables), as the front end was started with them. The DOS
// environment (COMSPEC, PATH, the config's entries and what SET adds) travels in the plumbing, one
// HOSTDOS_DOS_<NAME> for each of its variables, so no DOS variable is ever read by a program's loader
// or C library (LD_AUDIT, GCONV_PATH, TZDIR, ...), whatever a batch file or a DOS program sets. The
// host environment the front end was started with is kept as one HOSTDOS_HOST_<NAME> for each of its
// variables, for the host tools that a DOS program never sees (the emulator, the sandbox, #! scripts).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hostdos {

// The host variables that host programs get as they are (from the front end's own environment).
inline constexpr std::string_view kHostProgramVariables[] = {"LD_LIBRARY_PATH", "LD_PRELOAD",   "ASAN_OPTIONS",
                                                             "UBSAN_OPTIONS",   "LSAN_OPTIONS", "TZ"};

// True for an entry ("NAME=value" or a bare name) of the session's plumbing: a HOSTDOS_ name, which
// is never a DOS variable.
bool IsPlumbingVariable(std::string_view entry);

// The DOS environment of this process, "NAME=value" entries in order.
std::vector<std::string> DosEnvironment();

// One DOS variable of this process, its name as given (no case folding); nullopt when it has none.
std::optional<std::string> DosVariable(std::string_view name);

// Sets a DOS variable of this process (and of the programs it starts); an empty value removes it.
void SetDosVariable(std::string_view name, std::string_view value);

// The value of the DOS variable NAME among `entries` (a process environment), or nullptr.
const char* FindDosVariable(const std::vector<std::string>& entries, std::string_view name);

// The host environment the session was started with ("NAME=value" entries); outside a front end's
// session (a test's in-process session), this process's environment without the plumbing.
std::vector<std::string> HostEnvironment();

// One variable of the host environment ("" when it has none).
std::string HostVariable(std::string_view name);

// This process's environment, "NAME=value" entries in order.
std::vector<std::string> ProcessEnvironment();

// What of `entries` (a process environment) a host program is started with: the plumbing and the
// kHostProgramVariables, nothing else.
std::vector<std::string> HostProgramEnvironment(const std::vector<std::string>& entries);

// Sets NAME to `value` among `entries` as setenv does in a process: in place of the entry of that
// name, else at the end.
void SetVariable(std::vector<std::string>& entries, std::string_view name, std::string_view value);

// The value of NAME among `entries`, or nullptr when it has none.
const char* FindVariable(const std::vector<std::string>& entries, std::string_view name);

// Front end: the environment of the session's first program, made from `host` (the front end's own):
// the plumbing and the kHostProgramVariables kept, every host variable kept beneath HOSTDOS_HOST_,
// and the DOS environment (`dos`, name and value) beneath HOSTDOS_DOS_.
std::vector<std::string> DosSessionEnvironment(const std::vector<std::string>& host,
                                               const std::vector<std::pair<std::string, std::string>>& dos);

// Replaces this process's environment by `entries`.
void UseEnvironment(const std::vector<std::string>& entries);

}  // namespace hostdos
