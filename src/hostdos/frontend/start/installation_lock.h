// One session at a time on an installation. The front end holds a lock (flock) on the host folder of
// every drive the session can write (Z: and the CD-ROM drive aside) for the session's whole life:
// the menu run, the game and the after-game run of one launch never interleave with another
// session's on the same folders. A second session waits for the first to end, saying so, and gives
// up with a message after a while (HOSTDOS_LOCK_WAIT seconds, 60 unless set).
#pragma once

#include <string>
#include <vector>

#include "session/session_state.h"

namespace hostdos::frontend {

class InstallationLock {
 public:
  InstallationLock() = default;
  ~InstallationLock();
  InstallationLock(const InstallationLock&) = delete;
  InstallationLock& operator=(const InstallationLock&) = delete;

  // Takes the locks of the session's drives; false with the problem when one stayed taken.
  bool Take(const SessionState& session, std::string& problem);

 private:
  std::vector<int> folders_;  // held open, locked
};

}  // namespace hostdos::frontend
