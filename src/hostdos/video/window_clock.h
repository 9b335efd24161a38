// The window's clock of the vertical retrace, as the program and the front end both read it: retrace
// n starts at epoch + n * frameNs (CLOCK_MONOTONIC) and lasts retraceNs.
#pragma once

#include <cstdint>
#include <ctime>

#include "session/session_state.h"

namespace hostdos::video {

inline int64_t MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// With a window the program clocks the retrace itself; headless (and in a test's in-process session)
// it does not.
inline bool WindowClocked(const SessionState& session) {
  return !session.headless && !session.selfClocked && session.retrace.frameNs > 0;
}

// The retrace that started last at `now` (floor, also before the epoch).
inline int64_t FrameAt(const Retrace& retrace, int64_t now) {
  int64_t since = now - retrace.epoch.load(std::memory_order_relaxed);
  int64_t frame = since / retrace.frameNs;
  return since < 0 && frame * retrace.frameNs != since ? frame - 1 : frame;
}

inline int64_t FrameStart(const Retrace& retrace, int64_t frame) {
  return retrace.epoch.load(std::memory_order_relaxed) + frame * retrace.frameNs;
}

// Sleeps until `nanoseconds` on the monotonic clock.
inline void SleepUntil(int64_t nanoseconds) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(nanoseconds / 1000000000LL);
  until.tv_nsec = static_cast<long>(nanoseconds % 1000000000LL);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
  }
}

}  // namespace hostdos::video
