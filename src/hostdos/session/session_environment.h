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

// Front end, in the child that becomes the session's first program: replaces this process's
// environment with the DOS one (`dos`, "NAME=value" entries), keeping the plumbing and moving every
// host variable beneath HOSTDOS_HOST_.
void EnterDosEnvironment(const std::vector<std::pair<std::string, std::string>>& dos);

}  // namespace hostdos
