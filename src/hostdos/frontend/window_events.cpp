// Kept apart from the window itself: the X11 headers bring macros and names of their own.
#include "frontend/window_events.h"

#include <SDL_syswm.h>
#include <poll.h>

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

}  // namespace hostdos::frontend
