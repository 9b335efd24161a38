#include "frontend/devices/retrace_clock.h"

#include "session/session.h"
#include "video/window_clock.h"

namespace hostdos::frontend {

namespace {

bool Pending(const Retrace& retrace, uint32_t requested) {
  return static_cast<int32_t>(requested - retrace.frames.load(std::memory_order_acquire)) > 0;
}

}  // namespace

bool RetracePending(const SessionState& session) {
  return Pending(session.retrace, session.retrace.requested.load(std::memory_order_acquire));
}

bool RetraceRequested(SessionState& session, int timeoutMs) {
  Retrace& retrace = session.retrace;
  uint32_t requested = retrace.requested.load(std::memory_order_acquire);
  if (Pending(retrace, requested)) return true;
  FutexWait(retrace.requested, requested, timeoutMs);
  return RetracePending(session);
}

void WakeRetraceWait(SessionState& session) {
  session.retrace.requested.fetch_add(1, std::memory_order_acq_rel);
  FutexWake(session.retrace.requested);
}

void StartRetrace(SessionState& session) {
  Retrace& retrace = session.retrace;
  // The phase is set before the count moves, so a program woken by the count sees the retrace. Only
  // the count is waited on here: a wait for the phase is a wait for the end of a retrace, and the
  // last end woke every such wait.
  retrace.phase.store(1, std::memory_order_release);
  retrace.frames.fetch_add(1, std::memory_order_acq_rel);
  FutexWake(retrace.frames);
}

void EndRetrace(SessionState& session) {
  session.retrace.phase.store(0, std::memory_order_release);
  FutexWake(session.retrace.phase);
}

int64_t WindowFrame(const SessionState& session, int64_t now) { return video::FrameAt(session.retrace, now); }

int64_t NextFrameStart(const SessionState& session, int64_t now) {
  return video::FrameStart(session.retrace, video::FrameAt(session.retrace, now) + 1);
}

}  // namespace hostdos::frontend
