// The sandbox DOSBox runs in (bubblewrap): it sees the host's system folders read-only, the session's
// drive folders (read-only for the CD-ROM drive) and the run folder, and nothing else it could write.
#pragma once

#include <string>
#include <vector>

#include "session/session_state.h"

namespace hostdos::dos {

// A host program by name along the host's PATH (the session's PATH is the DOS one), or a path as it
// is; "" when it is not there or cannot be run.
std::string FindHostProgram(const std::string& name);
std::string HostSearchPath();

// The sandbox command, from HOSTDOS_SANDBOX (set by the front end from the session config); "bwrap"
// when unset.
std::string SandboxCommand();

// The sandbox's words that come before the emulator's command: `sandbox` (a host path) and its
// options. `emulator` is the emulator's host path; `network` keeps the host's network (for the IPX
// tunnel).
std::vector<std::string> SandboxWords(const std::string& sandbox, const SessionState& session,
                                      const std::string& runFolder, const std::string& emulator, bool network);

// True when the sandbox at host path `sandbox` starts on this machine, with every namespace or, where a
// container refuses some, with the user namespace and the others it allows (tried once per process;
// SandboxWords then uses what worked).
bool SandboxWorks(const std::string& sandbox);

// True when the session's sandbox command is there and starts (SandboxWorks of its host path).
bool SandboxAvailable();

// Without a sandbox: the first link in a drive folder of the session (Z: aside) that leads outside
// that folder, or a dangling one, as "C:\PATH\NAME"; "" when there is none.
std::string LinkLeadingOut(const SessionState& session);

}  // namespace hostdos::dos
