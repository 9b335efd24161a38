// The session's scratch folder on the host (the emulator's run folders live in it), removed when the
// session ends however it ends.
#pragma once

#include <string>

#include "session/session_state.h"

namespace hostdos::frontend {

// The plumbing variable that names the scratch folder to the programs of the session.
constexpr const char* kScratchVariable = "HOSTDOS_SCRATCH";

// Creates the folder in TMPDIR (else /tmp), names it in HOSTDOS_SCRATCH, and starts its keeper: a
// small process that waits on the session's life pipe and removes the folder once the front end has
// gone, even when the front end was killed. Returns the folder, or "" when it cannot be made (the
// programs then make and remove their run folders themselves).
std::string MakeScratchFolder(const SessionState& session);

// Removes the folder at the session's normal end.
void RemoveScratchFolder(const std::string& folder);

}  // namespace hostdos::frontend
