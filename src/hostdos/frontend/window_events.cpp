// Kept apart from the window itself: the X11 headers bring macros and names of their own.
#include "frontend/window_events.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <ctime>

#include "video/window_clock.h"

namespace hostdos::frontend {

WindowEvents::WindowEvents(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    x11Display_ = info.info.x11.display;
    x11Fd_ = ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
}

bool WindowEvents::MayHaveEvents() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (x11Fd_ < 0) return true;
  // Events that Xlib has read already wait in its queue; others wait on the connection.
  if (QLength(static_cast< ::Display*>(x11Display_)) > 0) return true;
  pollfd connection{x11Fd_, POLLIN, 0};
  return poll(&connection, 1, 0) != 0;
#else
  return true;
#endif
}

void WindowEvents::Wait(int wakeFd, int64_t until) const {
  pollfd fds[2] = {{wakeFd, POLLIN, 0}, {-1, POLLIN, 0}};
#if defined(SDL_VIDEO_DRIVER_X11)
  if (x11Fd_ >= 0) {
    if (QLength(static_cast< ::Display*>(x11Display_)) > 0) return;
    fds[1].fd = x11Fd_;
  }
#endif
  int64_t left = until - video::MonotonicNow();
  if (left < 0) left = 0;
  timespec timeout{static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
  ppoll(fds, fds[1].fd >= 0 ? 2 : 1, &timeout, nullptr);
}

}  // namespace hostdos::frontend
