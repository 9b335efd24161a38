// Whether the window system may have events for the window, asked without the cost of a full SDL
// event pump, and the window loop's sleep until it has, or until a program wakes the front end.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>

namespace hostdos::frontend {

class WindowEvents {
 public:
  explicit WindowEvents(SDL_Window* window);
  // True when the connection to the window system has input waiting (or when that cannot be told).
  bool MayHaveEvents() const;
  // Whether a window manager runs on the X11 display (one that keeps _NET_SUPPORTING_WM_CHECK on the
  // root window); true where that cannot be told. Without one, nobody acts on a fullscreen request.
  bool WindowManagerRuns() const;
  // A window inside ours, black, at (x, y) of our area and w x h, given the keyboard focus: where the
  // DOS emulator draws (its SDL_WINDOWID). Its X11 id, or 0 where there is no X11 window to hold it.
  uint32_t OpenInnerWindow(int x, int y, int w, int h);
  void MoveInnerWindow(int x, int y, int w, int h);
  // Whether an event of the window system (SDL_SYSWMEVENT) is the emulator's fullscreen toggle (its
  // Alt+Enter), which the library loaded into it sends our window as a HOSTDOS_FULLSCREEN_TOGGLE
  // client message: the window's own toggle then.
  bool InnerWindowToggle(const SDL_SysWMmsg& message) const;
  // Gives it the keyboard focus again (our window got it back from the window manager).
  void FocusInnerWindow();
  // Closes it and gives the focus back to our window.
  void CloseInnerWindow();
  // Whether Wait can sleep on the window system's connection; without, the loop looks once a frame.
  bool CanWait() const { return x11Fd_ >= 0; }
  // Sleeps until the window system has input, `wakeFd` is readable, or the monotonic clock reaches
  // `until`; at once when Xlib holds events already. What Xlib buffers must have been sent before.
  void Wait(int wakeFd, int64_t until) const;

 private:
  void* Xlib(const char* name) const;
  void* x11Display_ = nullptr;
  unsigned long x11Window_ = 0;
  unsigned long innerWindow_ = 0;
  int x11Fd_ = -1;
};

}  // namespace hostdos::frontend
