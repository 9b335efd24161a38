#include "x11_tools.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace display_test {

void SendClose(const std::string& windowId) {
  Display* x = XOpenDisplay(nullptr);
  if (!x) return;
  Window window = static_cast<Window>(std::stoul(windowId));
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, window, False, NoEventMask, &event);
  XFlush(x);
  XCloseDisplay(x);
}

std::vector<uint32_t> GrabWindow(const std::string& windowId, int& width, int& height) {
  std::vector<uint32_t> pixels;
  // A window that is gone or not shown is no picture, not the end of the test program (Xlib's
  // default handler exits on any error).
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Display* x = XOpenDisplay(nullptr);
  if (!x) return pixels;
  Window window = static_cast<Window>(std::stoul(windowId));
  XWindowAttributes attributes{};
  XGetWindowAttributes(x, window, &attributes);
  width = attributes.width;
  height = attributes.height;
  XImage* image =
      XGetImage(x, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image) {
    for (int y = 0; y < height; ++y) {
      for (int column = 0; column < width; ++column) {
        pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, y)) & 0xFFFFFFu);
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(x);
  return pixels;
}

}  // namespace display_test
