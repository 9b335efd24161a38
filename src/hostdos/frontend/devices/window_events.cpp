// Kept apart from the window itself: the X11 headers bring macros and names of their own.
#include "frontend/devices/window_events.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

#include <ctime>

#include "video/window_clock.h"

namespace hostdos::frontend {

// Borrows the X11 connection that SDL opened; nothing here closes it. On another window system the
// fields keep their defaults, and x11Fd_ at -1 makes CanWait false and MayHaveEvents true.
WindowEvents::WindowEvents(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version to learn the layout of the struct, so it must be filled in before the
  // call.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    x11Display_ = info.info.x11.display;
    x11Window_ = info.info.x11.window;
    x11Fd_ = ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
}

bool WindowEvents::WindowManagerRuns() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!x11Display_) return true;
  auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(Xlib("XInternAtom"));
  auto getProperty = reinterpret_cast<decltype(&XGetWindowProperty)>(Xlib("XGetWindowProperty"));
  auto xFree = reinterpret_cast<decltype(&XFree)>(Xlib("XFree"));
  bool runs = true;
  if (internAtom && getProperty && xFree) {
    auto* display = static_cast< ::Display*>(x11Display_);
    Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for a single item of the property. A missing property still returns Success, with a
    // count of 0, so the count is what tells whether one was found.
    runs = getProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                       &after, &data) == Success &&
           count == 1;
    // Xlib allocated this buffer, so it goes back through XFree.
    if (data) xFree(data);
  }
  return runs;
#else
  return true;
#endif
}

// The handle is static, so the library is looked up once, at the first call, and a null result is
// kept as well. RTLD_NOLOAD never loads the library, so SDL must have its X11 driver up before
// that first call.
void* WindowEvents::Xlib(const char* name) const {
  // Xlib is SDL's, loaded already: its functions are looked up there, not linked.
  static void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  return xlib ? dlsym(xlib, name) : nullptr;
}

uint32_t WindowEvents::OpenInnerWindow(int x, int y, int w, int h) {
#if defined(SDL_VIDEO_DRIVER_X11)
  // A second call returns the id of the open window and ignores the new place and size.
  if (!x11Display_ || innerWindow_) return static_cast<uint32_t>(innerWindow_);
  auto create = reinterpret_cast<decltype(&XCreateSimpleWindow)>(Xlib("XCreateSimpleWindow"));
  auto map = reinterpret_cast<decltype(&XMapRaised)>(Xlib("XMapRaised"));
  auto focus = reinterpret_cast<decltype(&XSetInputFocus)>(Xlib("XSetInputFocus"));
  auto sync = reinterpret_cast<decltype(&XSync)>(Xlib("XSync"));
  // All the functions are checked before the first is used, so no window is left created but
  // unmapped.
  if (!create || !map || !focus || !sync) return 0;
  auto* display = static_cast< ::Display*>(x11Display_);
  unsigned long black = BlackPixel(display, DefaultScreen(display));
  // As a child of our window it takes x and y relative to that window's corner and moves along
  // with it.
  innerWindow_ = create(display, x11Window_, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), 0, black, black);
  map(display, innerWindow_);
  // X refuses the focus to a window that is not viewable, so the mapping comes first.
  focus(display, innerWindow_, RevertToParent, CurrentTime);
  // The emulator, another client, uses the window as soon as it has its id.
  sync(display, False);
  return static_cast<uint32_t>(innerWindow_);
#else
  (void)x, (void)y, (void)w, (void)h;
  return 0;
#endif
}

void WindowEvents::MoveInnerWindow(int x, int y, int w, int h) {
#if defined(SDL_VIDEO_DRIVER_X11)
  auto move = reinterpret_cast<decltype(&XMoveResizeWindow)>(Xlib("XMoveResizeWindow"));
  auto flush = reinterpret_cast<decltype(&XFlush)>(Xlib("XFlush"));
  if (!innerWindow_ || !move || !flush) return;
  move(static_cast< ::Display*>(x11Display_), innerWindow_, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  // Xlib buffers requests; the flush sends the move now instead of at some later call.
  flush(static_cast< ::Display*>(x11Display_));
#else
  (void)x, (void)y, (void)w, (void)h;
#endif
}

bool WindowEvents::InnerWindowToggle(const SDL_SysWMmsg& message) const {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (message.subsystem != SDL_SYSWM_X11 || !innerWindow_) return false;
  const XEvent& event = message.msg.x11.event;
  // The message is addressed to our outer window, not to the inner one, so other client messages
  // for it pass here too and the type below tells them apart.
  if (event.type != ClientMessage || event.xclient.window != x11Window_) return false;
  auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(Xlib("XInternAtom"));
  // False lets the atom be created when no client has named it yet; equal names give equal atoms
  // across clients, so the comparison holds.
  return internAtom && event.xclient.message_type ==
                           internAtom(static_cast< ::Display*>(x11Display_), "HOSTDOS_FULLSCREEN_TOGGLE", False);
#else
  (void)message;
  return false;
#endif
}

void WindowEvents::FocusInnerWindow() {
#if defined(SDL_VIDEO_DRIVER_X11)
  auto focus = reinterpret_cast<decltype(&XSetInputFocus)>(Xlib("XSetInputFocus"));
  auto flush = reinterpret_cast<decltype(&XFlush)>(Xlib("XFlush"));
  if (!innerWindow_ || !focus || !flush) return;
  focus(static_cast< ::Display*>(x11Display_), innerWindow_, RevertToParent, CurrentTime);
  flush(static_cast< ::Display*>(x11Display_));
#endif
}

void WindowEvents::CloseInnerWindow() {
#if defined(SDL_VIDEO_DRIVER_X11)
  auto destroy = reinterpret_cast<decltype(&XDestroyWindow)>(Xlib("XDestroyWindow"));
  auto focus = reinterpret_cast<decltype(&XSetInputFocus)>(Xlib("XSetInputFocus"));
  auto flush = reinterpret_cast<decltype(&XFlush)>(Xlib("XFlush"));
  if (!innerWindow_ || !destroy || !focus || !flush) return;
  auto* display = static_cast< ::Display*>(x11Display_);
  destroy(display, innerWindow_);
  // The focus is handed over explicitly, so keys reach our window again at once.
  focus(display, x11Window_, RevertToParent, CurrentTime);
  flush(display);
  // Cleared so that the next OpenInnerWindow makes a new window instead of returning the id of the
  // destroyed one.
  innerWindow_ = 0;
#endif
}

bool WindowEvents::MayHaveEvents() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (x11Fd_ < 0) return true;
  // Events that Xlib has read already wait in its queue; others wait on the connection.
  if (QLength(static_cast< ::Display*>(x11Display_)) > 0) return true;
  pollfd connection{x11Fd_, POLLIN, 0};
  // The zero timeout makes this a look without a wait. Input, a hangup and a failed poll all count
  // as true, so doubt leads to a full pump.
  return poll(&connection, 1, 0) != 0;
#else
  return true;
#endif
}

void WindowEvents::Wait(int wakeFd, int64_t until) const {
  // The wake descriptor comes first because it is always polled; the second entry joins in only
  // when there is an X11 connection.
  pollfd fds[2] = {{wakeFd, POLLIN, 0}, {-1, POLLIN, 0}};
#if defined(SDL_VIDEO_DRIVER_X11)
  if (x11Fd_ >= 0) {
    // Events already in Xlib's queue have left the socket, so the poll below would sleep on in
    // spite of them.
    if (QLength(static_cast< ::Display*>(x11Display_)) > 0) return;
    fds[1].fd = x11Fd_;
  }
#endif
  int64_t left = until - video::MonotonicNow();
  // A deadline already past becomes a zero timeout; ppoll rejects a negative one.
  if (left < 0) left = 0;
  // 1500000000 ns left becomes 1 s and 500000000 ns, which keeps the nanosecond part below one
  // second as ppoll requires.
  timespec timeout{static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
  // The result is dropped: input, a wake, the timeout and a signal all end the sleep alike, and
  // the caller finds out for itself what there is to do.
  ppoll(fds, fds[1].fd >= 0 ? 2 : 1, &timeout, nullptr);
}

}  // namespace hostdos::frontend
