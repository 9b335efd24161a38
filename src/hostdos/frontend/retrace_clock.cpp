#include "frontend/retrace_clock.h"

#include <cerrno>

#include "session/session.h"

namespace hostdos::frontend {

bool RetraceRequested(SessionState& session, int timeoutMs) {
  Retrace& retrace = session.retrace;
  uint32_t requested = retrace.requested.load(std::memory_order_acquire);
  if (static_cast<int32_t>(requested - retrace.frames.load(std::memory_order_acquire)) > 0) return true;
  FutexWait(retrace.requested, requested, timeoutMs);
  requested = retrace.requested.load(std::memory_order_acquire);
  return static_cast<int32_t>(requested - retrace.frames.load(std::memory_order_acquire)) > 0;
}

void StartRetrace(SessionState& session, int64_t lengthNs) {
  Retrace& retrace = session.retrace;
  retrace.endsAt.store(lengthNs > 0 ? FramePacer::Now() + lengthNs : 0, std::memory_order_release);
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

FramePacer::FramePacer() : next_(Now()) {}

int64_t FramePacer::Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void FramePacer::SleepUntil(int64_t nanoseconds) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(nanoseconds / 1000000000LL);
  until.tv_nsec = static_cast<long>(nanoseconds % 1000000000LL);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

int64_t FramePacer::WaitForNextFrame() {
  next_ += kFrameNanoseconds;
  int64_t now = Now();
  // A clock that woke more than half a frame late keeps its pace from now on instead of catching
  // up: two retraces in quick succession would come faster than a program can count them.
  if (now - next_ > kFrameNanoseconds / 2) next_ = now;
  SleepUntil(next_);
  return next_;
}

}  // namespace hostdos::frontend
