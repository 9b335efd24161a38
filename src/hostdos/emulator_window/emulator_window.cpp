// Loaded into DOSBox (LD_PRELOAD) when a DOS program of the session runs: SDL 1.2 draws into the
// window named by SDL_WINDOWID, the one the front end made inside its own, but asks for none of its
// input there, so this library asks for the keyboard and mouse events once the video mode is set.
// DOSBox's own fullscreen toggle (Alt+Enter) there becomes the window's: a HOSTDOS_FULLSCREEN_TOGGLE
// client message to the window that holds ours, which only its maker, the front end, receives. It
// also gives DOSBox's window the session's title (HOSTDOS_EMULATOR_TITLE) in place of DOSBox's own.
// It calls nothing of SDL or Xlib beyond what DOSBox has loaded already.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>

namespace {

// SDL 1.2's SDL_SysWMinfo for X11, as its ABI lays it out.
struct SdlVersion {
  uint8_t major, minor, patch;
};
struct SdlWindowInfo {
  SdlVersion version;
  int subsystem;
  struct {
    Display* display;
    Window window;
    void (*lock)();
    void (*unlock)();
    unsigned long fullscreenWindow, managerWindow;
    void* graphicsDisplay;
  } x11;
};

constexpr long kInputEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask |
                              LeaveWindowMask | PointerMotionMask | ExposureMask | FocusChangeMask;
constexpr uint32_t kSdlFullscreen = 0x80000000u;

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void* Xlib(const char* name) {
  static void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  return xlib ? dlsym(xlib, name) : nullptr;
}

bool WindowInfo(SdlWindowInfo& info) {
  static const auto getInfo = Next<int (*)(SdlWindowInfo*)>("SDL_GetWMInfo");
  info = SdlWindowInfo{};
  info.version = {1, 2, 15};
  return getInfo && getInfo(&info) == 1 && info.x11.display;
}

void AskForInput(const SdlWindowInfo& info) {
  auto selectInput = reinterpret_cast<decltype(&XSelectInput)>(Xlib("XSelectInput"));
  if (!selectInput) return;
  if (info.x11.lock) info.x11.lock();
  selectInput(info.x11.display, info.x11.window, kInputEvents);
  if (info.x11.unlock) info.x11.unlock();
}

void SendFullscreenToggle(const SdlWindowInfo& info) {
  auto queryTree = reinterpret_cast<decltype(&XQueryTree)>(Xlib("XQueryTree"));
  auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(Xlib("XInternAtom"));
  auto sendEvent = reinterpret_cast<decltype(&XSendEvent)>(Xlib("XSendEvent"));
  auto xFree = reinterpret_cast<decltype(&XFree)>(Xlib("XFree"));
  auto flush = reinterpret_cast<decltype(&XFlush)>(Xlib("XFlush"));
  if (!queryTree || !internAtom || !sendEvent || !xFree || !flush) return;
  if (info.x11.lock) info.x11.lock();
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (queryTree(info.x11.display, info.x11.window, &root, &parent, &children, &count)) {
    if (children) xFree(children);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = parent;
    event.xclient.message_type = internAtom(info.x11.display, "HOSTDOS_FULLSCREEN_TOGGLE", False);
    event.xclient.format = 32;
    sendEvent(info.x11.display, parent, False, 0, &event);
    flush(info.x11.display);
  }
  if (info.x11.unlock) info.x11.unlock();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* SDL_SetVideoMode(int width, int height, int bpp,
                                                                         uint32_t flags) {
  static const auto real = Next<void* (*)(int, int, int, uint32_t)>("SDL_SetVideoMode");
  static int fullscreenBefore = -1;
  if (!real) return nullptr;
  void* surface = real(width, height, bpp, flags);
  SdlWindowInfo info;
  if (!surface || !std::getenv("SDL_WINDOWID") || !WindowInfo(info)) return surface;
  AskForInput(info);
  int fullscreen = (flags & kSdlFullscreen) ? 1 : 0;
  if (fullscreenBefore >= 0 && fullscreen != fullscreenBefore) SendFullscreenToggle(info);
  fullscreenBefore = fullscreen;
  return surface;
}

extern "C" __attribute__((visibility("default"))) void SDL_WM_SetCaption(const char* title, const char* icon) {
  static const auto real = Next<void (*)(const char*, const char*)>("SDL_WM_SetCaption");
  const char* ours = std::getenv("HOSTDOS_EMULATOR_TITLE");
  if (real) real(ours && *ours ? ours : title, ours && *ours ? ours : icon);
}
