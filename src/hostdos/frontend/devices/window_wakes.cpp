/*
 * A watcher thread turns changes of the session's wake counter into a readable eventfd. Several
 * changes before a Drain merge into one readable state, so the loop learns that something changed,
 * not how often.
 */
#include "frontend/devices/window_wakes.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include "session/session.h"
#include "video/shown_screen.h"

namespace hostdos::frontend {

WindowWakes::WindowWakes(SessionState& session) : session_(session) {
  fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  thread_ = std::thread([this] { Watch(); });
}

WindowWakes::~WindowWakes() {
  // Set before the wake, or the thread could go back to sleep and join would not return.
  stop_.store(true);
  video::WakeFrontEnd(session_);
  thread_.join();
  if (fd_ >= 0) close(fd_);
}

void WindowWakes::Watch() {
  std::atomic<uint32_t>& wakes = session_.shown.wakes;
  uint32_t seen = wakes.load(std::memory_order_acquire);
  while (!stop_.load()) {
    // Sleeps only while the word still equals seen, so a change after the load is not missed.
    FutexWait(wakes, seen);
    uint32_t now = wakes.load(std::memory_order_acquire);
    if (now == seen) continue;
    seen = now;
    uint64_t one = 1;
    if (write(fd_, &one, sizeof one) < 0) {
      // Only a counter at its limit refuses, and that one is readable already.
    }
  }
}

void WindowWakes::Drain() {
  uint64_t count = 0;
  if (read(fd_, &count, sizeof count) < 0) {
    // Nothing to drain (EAGAIN).
  }
}

}  // namespace hostdos::frontend
