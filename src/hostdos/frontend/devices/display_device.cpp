#include "frontend/devices/display_device.h"

#include "frontend/devices/retrace_clock.h"

namespace hostdos::frontend {

int64_t DisplayDevice::TakeDueRetraces(SessionState& session, int64_t now) {
  int64_t frame = WindowFrame(session, now);
  int64_t due = clockFrame_ == INT64_MIN ? 0 : frame - clockFrame_;
  clockFrame_ = frame;
  return due;
}

int64_t DisplayDevice::NextRetrace(const SessionState& session, int64_t now) const {
  return NextFrameStart(session, now);
}

}  // namespace hostdos::frontend
