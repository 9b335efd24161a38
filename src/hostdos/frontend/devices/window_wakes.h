// The window loop's wake-up by the programs of the session: a program bumps ShownScreen::wakes (a
// futex word) when the picture changed; a thread of the front end sleeps on that word and makes an
// eventfd readable, which the loop sleeps on beside the window system's connection.
#pragma once

#include <atomic>
#include <thread>

#include "session/session_state.h"

namespace hostdos::frontend {

class WindowWakes {
 public:
  explicit WindowWakes(SessionState& session);
  ~WindowWakes();
  WindowWakes(const WindowWakes&) = delete;
  WindowWakes& operator=(const WindowWakes&) = delete;

  // Readable after a wake, until Drain.
  int fd() const { return fd_; }
  void Drain();

 private:
  void Watch();

  SessionState& session_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace hostdos::frontend
