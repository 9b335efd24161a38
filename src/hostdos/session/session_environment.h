// The session's DOS environment and the host environment kept beside it.
//
// A program of the session sees the DOS environment (COMSPEC, PATH, the config's entries and what
// SET adds) as its process environment. The session's plumbing travels in the same environment
// under names that start with HOSTDOS_, which DOS never shows: the host environment the front end
// was started with is kept there too, one HOSTDOS_HOST_<NAME> for each of its variables, for the
// host tools that a DOS program never sees (the emulator, #! scripts). The variables the loader and the
// sanitizers read at a program's start (LD_LIBRARY_PATH, ASAN_OPTIONS, ...) stay as they are, and
// count as plumbing too.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hostdos {

// True for an entry ("NAME=value" or a bare name) of the session's plumbing: HOSTDOS_* and the loader's.
bool IsPlumbingVariable(std::string_view entry);

// The DOS environment of this process: every entry but the plumbing, in order.
std::vector<std::string> DosEnvironment();

// The host environment the session was started with ("NAME=value" entries); outside a front end's
// session (a test's in-process session), this process's environment without the plumbing.
std::vector<std::string> HostEnvironment();

// One variable of the host environment ("" when it has none).
std::string HostVariable(std::string_view name);

// This process's environment, "NAME=value" entries in order.
std::vector<std::string> ProcessEnvironment();

// Sets NAME to `value` among `entries` as setenv does in a process: in place of the entry of that
// name, else at the end.
void SetVariable(std::vector<std::string>& entries, std::string_view name, std::string_view value);

// The value of NAME among `entries`, or nullptr when it has none.
const char* FindVariable(const std::vector<std::string>& entries, std::string_view name);

// Front end: the environment of the session's first program, made from `host` (the front end's own):
// the plumbing kept, every host variable moved beneath HOSTDOS_HOST_, then the DOS environment
// (`dos`, name and value) set over it.
std::vector<std::string> DosSessionEnvironment(const std::vector<std::string>& host,
                                               const std::vector<std::pair<std::string, std::string>>& dos);

// Replaces this process's environment by `entries`.
void UseEnvironment(const std::vector<std::string>& entries);

}  // namespace hostdos
