// SDL2, loaded when the window first needs it: every SDL function the front end calls is defined here
// as a thin trampoline that loads libSDL2 on its first call and goes on to the library's own function.
// A headless session never loads SDL and the libraries it pulls in (X11, Wayland, sound, D-Bus), which
// would cost the start more than everything else. Without the library (or a function of it) a call
// fails as SDL reports a failure, and SDL_GetError says why, so the window gives its usual reason.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>

#include "frontend/libraries/lazy_library.h"

namespace {

constinit hostdos::frontend::LazyLibrary sdl("libSDL2-2.0.so.0", "SDL2");

void* Symbol(const char* name) { return sdl.Symbol(name); }

// A call whose function the library lacks fails with SDL's own error saying so.
void Missing(const char* name) {
  using SetError = int (*)(const char*, ...);
  static const auto setError = reinterpret_cast<SetError>(Symbol("SDL_SetError"));
  if (setError) setError("%s has no %s", sdl.file(), name);
  else if (sdl.Handle()) sdl.SetError("%s has no %s", name);
}

}  // namespace

// The library's function of the same name, found once; `failure` is what the call gives without it.
#define SDL_TRAMPOLINE(result, name, failure, parameters, arguments)           \
  extern "C" result SDLCALL name parameters {                                  \
    static const auto real = reinterpret_cast<decltype(&name)>(Symbol(#name)); \
    if (!real) return (Missing(#name), failure);                               \
    return real arguments;                                                     \
  }

SDL_TRAMPOLINE(SDL_bool, SDL_SetHint, SDL_FALSE, (const char* name, const char* value), (name, value))
SDL_TRAMPOLINE(const char*, SDL_GetHint, nullptr, (const char* name), (name))
SDL_TRAMPOLINE(int, SDL_InitSubSystem, -1, (Uint32 flags), (flags))
SDL_TRAMPOLINE(void, SDL_QuitSubSystem, void(), (Uint32 flags), (flags))
SDL_TRAMPOLINE(void, SDL_Quit, void(), (), ())
SDL_TRAMPOLINE(const char*, SDL_GetCurrentVideoDriver, nullptr, (), ())
SDL_TRAMPOLINE(char*, SDL_getenv, std::getenv(name), (const char* name), (name))

extern "C" const char* SDLCALL SDL_GetError() {
  static const auto real = reinterpret_cast<decltype(&SDL_GetError)>(Symbol("SDL_GetError"));
  // Without the library, the reason is that it could not be loaded.
  return real ? real() : sdl.Error();
}

SDL_TRAMPOLINE(SDL_Window*, SDL_CreateWindow, nullptr, (const char* title, int x, int y, int w, int h, Uint32 flags),
               (title, x, y, w, h, flags))
SDL_TRAMPOLINE(void, SDL_DestroyWindow, void(), (SDL_Window * window), (window))
SDL_TRAMPOLINE(void, SDL_ShowWindow, void(), (SDL_Window * window), (window))
SDL_TRAMPOLINE(void, SDL_HideWindow, void(), (SDL_Window * window), (window))
SDL_TRAMPOLINE(void, SDL_RaiseWindow, void(), (SDL_Window * window), (window))
SDL_TRAMPOLINE(int, SDL_SetWindowFullscreen, -1, (SDL_Window * window, Uint32 flags), (window, flags))
SDL_TRAMPOLINE(int, SDL_ShowSimpleMessageBox, -1,
               (Uint32 flags, const char* title, const char* message, SDL_Window* window),
               (flags, title, message, window))
SDL_TRAMPOLINE(void, SDL_GetWindowPosition, void(), (SDL_Window * window, int* x, int* y), (window, x, y))
SDL_TRAMPOLINE(void, SDL_SetWindowPosition, void(), (SDL_Window * window, int x, int y), (window, x, y))
SDL_TRAMPOLINE(void, SDL_SetWindowSize, void(), (SDL_Window * window, int w, int h), (window, w, h))
SDL_TRAMPOLINE(int, SDL_GetWindowDisplayIndex, -1, (SDL_Window * window), (window))
SDL_TRAMPOLINE(int, SDL_GetDisplayBounds, -1, (int index, SDL_Rect* rect), (index, rect))
SDL_TRAMPOLINE(void, SDL_GetWindowSize, void(), (SDL_Window * window, int* w, int* h), (window, w, h))
SDL_TRAMPOLINE(SDL_bool, SDL_GetWindowWMInfo, SDL_FALSE, (SDL_Window * window, SDL_SysWMinfo* info), (window, info))
SDL_TRAMPOLINE(SDL_Window*, SDL_GetMouseFocus, nullptr, (), ())
SDL_TRAMPOLINE(Uint32, SDL_GetMouseState, 0, (int* x, int* y), (x, y))
SDL_TRAMPOLINE(int, SDL_ShowCursor, -1, (int toggle), (toggle))
SDL_TRAMPOLINE(void, SDL_StartTextInput, void(), (), ())

SDL_TRAMPOLINE(SDL_Renderer*, SDL_CreateRenderer, nullptr, (SDL_Window * window, int index, Uint32 flags),
               (window, index, flags))
SDL_TRAMPOLINE(void, SDL_DestroyRenderer, void(), (SDL_Renderer * renderer), (renderer))
SDL_TRAMPOLINE(int, SDL_GetRendererInfo, -1, (SDL_Renderer * renderer, SDL_RendererInfo* info), (renderer, info))
SDL_TRAMPOLINE(int, SDL_GetRendererOutputSize, -1, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h))
SDL_TRAMPOLINE(SDL_Texture*, SDL_CreateTexture, nullptr,
               (SDL_Renderer * renderer, Uint32 format, int access, int w, int h), (renderer, format, access, w, h))
SDL_TRAMPOLINE(void, SDL_DestroyTexture, void(), (SDL_Texture * texture), (texture))
SDL_TRAMPOLINE(int, SDL_SetTextureScaleMode, -1, (SDL_Texture * texture, SDL_ScaleMode mode), (texture, mode))
SDL_TRAMPOLINE(int, SDL_UpdateTexture, -1, (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
               (texture, rect, pixels, pitch))
SDL_TRAMPOLINE(int, SDL_SetRenderTarget, -1, (SDL_Renderer * renderer, SDL_Texture* texture), (renderer, texture))
SDL_TRAMPOLINE(int, SDL_SetRenderDrawColor, -1, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
               (renderer, r, g, b, a))
SDL_TRAMPOLINE(int, SDL_RenderClear, -1, (SDL_Renderer * renderer), (renderer))
SDL_TRAMPOLINE(int, SDL_RenderCopy, -1,
               (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* target),
               (renderer, texture, source, target))
SDL_TRAMPOLINE(void, SDL_RenderPresent, void(), (SDL_Renderer * renderer), (renderer))

SDL_TRAMPOLINE(void, SDL_PumpEvents, void(), (), ())
SDL_TRAMPOLINE(int, SDL_PeepEvents, -1,
               (SDL_Event * events, int count, SDL_eventaction action, Uint32 minType, Uint32 maxType),
               (events, count, action, minType, maxType))
SDL_TRAMPOLINE(SDL_bool, SDL_HasEvents, SDL_FALSE, (Uint32 minType, Uint32 maxType), (minType, maxType))
SDL_TRAMPOLINE(void, SDL_FlushEvent, void(), (Uint32 type), (type))
SDL_TRAMPOLINE(Uint8, SDL_EventState, 0, (Uint32 type, int state), (type, state))
SDL_TRAMPOLINE(void, SDL_FlushEvents, void(), (Uint32 minType, Uint32 maxType), (minType, maxType))
