// Provisional headless clock, until the devices (window, input script, screenshots) land in
// devices.cpp; that file replaces this one, which is then deleted.
#include <unistd.h>

#include "frontend/devices.h"
#include "session/session.h"

namespace hostdos::frontend {

int RunDevices(SessionState& session, const DeviceOptions&, const std::function<bool()>& programRunning) {
  Retrace& retrace = session.retrace;
  while (programRunning()) {
    uint32_t requested = retrace.requested.load();
    uint32_t frames = retrace.frames.load();
    if (requested > frames) {
      retrace.frames.store(frames + 1);
      retrace.phase.store(1);
      FutexWake(retrace.frames);
      FutexWake(retrace.phase);
      continue;
    }
    FutexWait(retrace.requested, requested, 50);
  }
  return -1;
}

}  // namespace hostdos::frontend
