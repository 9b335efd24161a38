// Loaded into DOSBox (LD_PRELOAD) when a DOS program of the session runs: SDL 1.2 draws into the
// window named by SDL_WINDOWID, the one the front end made inside its own, but asks for none of its
// input there, so this library asks for the keyboard and mouse events once the video mode is set.
// It also gives DOSBox's window the session's title (HOSTDOS_EMULATOR_TITLE) in place of DOSBox's
// own. It calls nothing of SDL or Xlib beyond what DOSBox has loaded already.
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
    void* display;
    unsigned long window;
    void (*lock)();
    void (*unlock)();
    unsigned long fullscreenWindow, managerWindow;
    void* graphicsDisplay;
  } x11;
};

// Xlib's event masks: keys, buttons, motion, exposure, focus, entering and leaving.
constexpr long kInputEvents = (1L << 0) | (1L << 1) | (1L << 2) | (1L << 3) | (1L << 4) | (1L << 5) | (1L << 6) |
                              (1L << 15) | (1L << 21);

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void AskForInput() {
  if (!std::getenv("SDL_WINDOWID")) return;
  static const auto getInfo = Next<int (*)(SdlWindowInfo*)>("SDL_GetWMInfo");
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  auto selectInput = xlib ? reinterpret_cast<int (*)(void*, unsigned long, long)>(dlsym(xlib, "XSelectInput")) : nullptr;
  SdlWindowInfo info{};
  info.version = {1, 2, 15};
  if (!getInfo || !selectInput || getInfo(&info) != 1 || !info.x11.display) return;
  if (info.x11.lock) info.x11.lock();
  selectInput(info.x11.display, info.x11.window, kInputEvents);
  if (info.x11.unlock) info.x11.unlock();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* SDL_SetVideoMode(int width, int height, int bpp,
                                                                         uint32_t flags) {
  static const auto real = Next<void* (*)(int, int, int, uint32_t)>("SDL_SetVideoMode");
  if (!real) return nullptr;
  void* surface = real(width, height, bpp, flags);
  if (surface) AskForInput();
  return surface;
}

extern "C" __attribute__((visibility("default"))) void SDL_WM_SetCaption(const char* title, const char* icon) {
  static const auto real = Next<void (*)(const char*, const char*)>("SDL_WM_SetCaption");
  const char* ours = std::getenv("HOSTDOS_EMULATOR_TITLE");
  if (real) real(ours && *ours ? ours : title, ours && *ours ? ours : icon);
}
