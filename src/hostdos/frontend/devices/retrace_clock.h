// The front end's half of the vertical retrace (see docs/architecture.md). Headless: the words
// `phase` and `frames` of SessionState::retrace, in lock step with the program. With a window the
// program clocks the retrace itself (video/window_clock.h); the front end reads the same clock.
#pragma once

#include <cstdint>

#include "session/session_state.h"

namespace hostdos::frontend {

// Headless: whether the program waits for a retrace that has not started yet.
bool RetracePending(const SessionState& session);
// The same, sleeping up to `timeoutMs` for such a request when there is none.
bool RetraceRequested(SessionState& session, int timeoutMs);
// Wakes a front end sleeping in RetraceRequested, for a reason of its own (the session ending). The
// word it sleeps on moves, so a wake that comes just before it goes to sleep is not lost.
void WakeRetraceWait(SessionState& session);

// Headless: a retrace starts (phase 1, one more frame, the waiting program woken); it lasts until
// EndRetrace or the program ends it.
void StartRetrace(SessionState& session);
// The retrace ends now.
void EndRetrace(SessionState& session);

// With a window: the retrace that started last by the session's clock, and when the next one starts.
int64_t WindowFrame(const SessionState& session, int64_t now);
int64_t NextFrameStart(const SessionState& session, int64_t now);

}  // namespace hostdos::frontend
