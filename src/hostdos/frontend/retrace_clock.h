// The front end's half of the vertical retrace (see docs/architecture.md): the words `phase` and
// `frames` of SessionState::retrace, and the 70 Hz pace of the window.
#pragma once

#include <cstdint>
#include <ctime>

#include "session/session_state.h"

namespace hostdos::frontend {

constexpr int kRetraceHz = 70;
constexpr int64_t kFrameNanoseconds = 1000000000LL / kRetraceHz;
// How long the retrace lasts with a window (the VGA's vertical blank at 70 Hz is about that long).
constexpr int64_t kRetraceNanoseconds = 1430000;

// Headless: whether the program waits for a retrace that has not started yet. Sleeps up to
// `timeoutMs` for such a request when there is none.
bool RetraceRequested(SessionState& session, int timeoutMs);

// A retrace starts: phase 1, one more frame, the waiting program woken. It lasts `lengthNs` from now
// (the window's clock), or with 0 until EndRetrace or the program ends it (headless).
void StartRetrace(SessionState& session, int64_t lengthNs = 0);
// The retrace ends now.
void EndRetrace(SessionState& session);

// The 70 Hz pace of the window's clock, on the monotonic clock.
class FramePacer {
 public:
  FramePacer();
  // Sleeps until the next retrace is due and returns its start time. A pace that fell behind (the
  // machine was busy or suspended) goes on from the late start rather than catching up.
  int64_t WaitForNextFrame();
  static int64_t Now();
  static void SleepUntil(int64_t nanoseconds);

 private:
  int64_t next_;
};

}  // namespace hostdos::frontend
