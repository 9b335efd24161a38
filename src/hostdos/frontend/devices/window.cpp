#include "frontend/devices/window.h"

#include <algorithm>
#include <cstring>

#include "frontend/devices/devices.h"
#include "frontend/devices/retrace_clock.h"
#include "frontend/input/input_feed.h"
#include "session/session.h"
#include "video/shown_screen.h"
#include "video/window_clock.h"

namespace hostdos::frontend {

namespace {

// The full event pump runs at least this often (nanoseconds), input or not.
constexpr int64_t kPumpInterval = 500000000;

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

std::string Window::StartVideo() {
  // Signals stay the front end's; the screen saver may run while a menu waits.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("cannot open the window: ") + SDL_GetError();
  // Without a display SDL may fall back to a driver whose window nobody sees; unless the user asked
  // for such a driver by name, that is no window.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!SDL_getenv("SDL_VIDEODRIVER") && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return std::string("cannot open the window: there is no display (SDL offers only its ") + driver + " driver)";
  }
  return std::string();
}

std::string Window::DisplayProblem() {
  // When the display is there, SDL's video stays started for the window, which opens on it.
  std::string problem = StartVideo();
  if (!problem.empty()) SDL_Quit();
  return problem;
}

std::unique_ptr<Window> Window::Open(const DeviceOptions& options, SessionState& session, std::string& error) {
  error = StartVideo();
  if (!error.empty()) return nullptr;
  std::unique_ptr<Window> window(new Window);
  window->aspect_ = options.aspect;
  int width = 0, height = 0;
  WindowSize(options.scale, options.aspect, width, height);
  // SDL's own drawing into the window's surface: the picture is small and redrawn only when it
  // changed, and no OpenGL stack (with its threads and tens of megabytes) is loaded for it.
  // SDL_RENDER_DRIVER picks another renderer.
  const bool userChoice = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_RESIZABLE);
  if (window->window_ && userChoice) window->renderer_ = SDL_CreateRenderer(window->window_, -1, 0);
  if (window->window_ && !window->renderer_) {
    if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!window->renderer_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;  // the destructor closes what was opened
  }
  window->events_ = std::make_unique<WindowEvents>(window->window_);
  window->wakes_ = std::make_unique<WindowWakes>(session);
  if (options.fullscreen) window->SetFullscreen(session, true);
  window->warpVersion_ = session.mouse.warpVersion.load(std::memory_order_acquire);
  window->PublishPlace(session);
  SDL_StartTextInput();
  return window;
}

Window::~Window() {
  if (scaled_) SDL_DestroyTexture(scaled_);
  if (source_) SDL_DestroyTexture(source_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

Rect Window::Area() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return ScreenArea(width, height, aspect_);
}

bool Window::Update(SessionState& session) {
  const Display& display = session.display;
  graphics_ = GraphicsMode(display);
  bool changed = video::TakeShownScreen(session) || recompose_;
  recompose_ = false;
  if (!changed) return presentDue_;
  const bool pointerShown = video::PointerShown(session);
  if (graphics_) {
    ComposeGraphics(display, picture_);
    if (pointerShown) DrawGraphicsPointer(session.mouse, picture_);
  } else {
    TextLook look;
    if (pointerShown) {
      int column = std::clamp(session.mouse.x / 8, 0, kTextColumns - 1);
      int row = std::clamp(session.mouse.y / 8, 0, kTextRows - 1);
      look.pointerCell = row * kTextColumns + column;
    }
    ComposeText(display.text, look, picture_);
  }
  if (source_ && (sourceWidth_ != picture_.width || sourceHeight_ != picture_.height)) {
    SDL_DestroyTexture(source_);
    source_ = nullptr;
  }
  if (!source_) {
    source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, picture_.width,
                                picture_.height);
    if (!source_) return false;
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    sourceWidth_ = picture_.width;
    sourceHeight_ = picture_.height;
  }
  SDL_UpdateTexture(source_, nullptr, picture_.pixels.data(), picture_.width * 4);
  presentDue_ = true;
  return true;
}

bool Window::EnsureTextures(int width, int height) {
  // The picture is first enlarged by whole multiples to at least the area's size, then filtered down
  // to it: sharp pixels at any window size, exact ones where the area is a whole multiple.
  Rect area = ScreenArea(width, height, aspect_);
  int wantWidth = sourceWidth_ * std::max(1, CeilDiv(area.w, sourceWidth_));
  int wantHeight = sourceHeight_ * std::max(1, CeilDiv(area.h, sourceHeight_));
  if (scaled_ && scaledWidth_ == wantWidth && scaledHeight_ == wantHeight) return true;
  if (scaled_) SDL_DestroyTexture(scaled_);
  scaled_ = nullptr;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return false;
  scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, wantWidth, wantHeight);
  if (!scaled_) return false;
  SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
  scaledWidth_ = wantWidth;
  scaledHeight_ = wantHeight;
  return true;
}

void Window::Present() {
  if (!presentDue_ || !source_) return;
  presentDue_ = false;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  Rect area = ScreenArea(width, height, aspect_);
  SDL_Rect target{area.x, area.y, area.w, area.h};
  // Where the area is a whole multiple of the picture, one nearest-pixel copy draws it exactly.
  bool exact = area.w % sourceWidth_ == 0 && area.h % sourceHeight_ == 0;
  bool viaScaled = !exact && EnsureTextures(width, height) && SDL_SetRenderTarget(renderer_, scaled_) == 0;
  if (viaScaled) {
    SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, viaScaled ? scaled_ : source_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void Window::HandleEvents(SessionState& session) {
  // The full pump runs when the window system has input for us, and twice a second in any case.
  int64_t now = video::MonotonicNow();
  if (now - lastPump_ >= kPumpInterval || events_->MayHaveEvents()) {
    SDL_PumpEvents();
    lastPump_ = now;
  }
  FollowWarp(session);
  input_.ApplyPendingReleases(session);
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) HandleEvent(event, session);
  // Over the window the driver's pointer stands for the host's, never both at once.
  bool hideHost = video::PointerShown(session);
  if (hideHost == hostCursorShown_) {
    SDL_ShowCursor(hideHost ? SDL_DISABLE : SDL_ENABLE);
    hostCursorShown_ = !hideHost;
  }
}

void Window::Wait(int64_t until) {
  // The pump sends what SDL has buffered for the window system and reads what came meanwhile (with
  // the reply to a request, say): the loop does not sleep on events that are here already.
  SDL_PumpEvents();
  lastPump_ = video::MonotonicNow();
  if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) events_->Wait(wakes_->fd(), until);
  wakes_->Drain();
}

void Window::FollowWarp(SessionState& session) {
  uint32_t version = session.mouse.warpVersion.load(std::memory_order_acquire);
  if (version == warpVersion_) return;
  warpVersion_ = version;
  // Over the window the host pointer is the player's: it stays where the player left it, and the
  // driver's position is put back under it. (Moving the host pointer would jump under the player's
  // hand, and where the window system refuses the move it would snap back at the next motion.)
  if (SDL_GetMouseFocus() != window_) return;
  int windowX = 0, windowY = 0;
  SDL_GetMouseState(&windowX, &windowY);
  input_.MovePointer(session, Area(), windowX, windowY);
}

void Window::HandleEvent(const SDL_Event& event, SessionState& session) {
  switch (event.type) {
    case SDL_QUIT: closeRequested_ = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      if (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        PublishPlace(session);
        if (emulatorView_) CentreEmulatorView();
      }
      // The emulator's window keeps the keyboard while it runs.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && emulatorView_) events_->FocusInnerWindow();
      presentDue_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET: presentDue_ = true; break;
    case SDL_RENDER_DEVICE_RESET:
      // The textures are gone: make them afresh from a new picture.
      source_ = nullptr;
      scaled_ = nullptr;
      recompose_ = true;
      break;
    case SDL_SYSWMEVENT:
      if (emulatorView_ && event.syswm.msg && events_->InnerWindowToggle(*event.syswm.msg))
        SetFullscreen(session, !fullscreen_);
      break;
    default:
      if (input_.Apply(event, session, Area())) SetFullscreen(session, !fullscreen_);
      break;
  }
}

void Window::SetFullscreen(SessionState& session, bool on) {
  PublishPlace(session);
  if (on == fullscreen_) return;
  if (events_->WindowManagerRuns()) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  } else if (on) {
    // Nobody would act on the request: the window itself covers its display, and goes back after.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
  } else {
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  }
  fullscreen_ = on;
  session.fullscreen.store(on ? 1 : 0);
  PublishPlace(session);
  presentDue_ = true;
}

void Window::PublishPlace(SessionState& session) {
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  session.windowX = x;
  session.windowY = y;
  session.windowWidth = w;
  session.windowHeight = h;
}

void Window::CentreEmulatorView() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  int viewWidth = 320 * emulatorScale_, viewHeight = 200 * emulatorScale_;
  events_->MoveInnerWindow((w - viewWidth) / 2, (h - viewHeight) / 2, viewWidth, viewHeight);
}

void Window::StartEmulatorView(SessionState& session) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  emulatorScale_ = std::clamp(std::min(w / 320, h / 200), 1, 3);
  int viewWidth = 320 * emulatorScale_, viewHeight = 200 * emulatorScale_;
  // Black round the emulator's picture.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  uint32_t id = events_->OpenInnerWindow((w - viewWidth) / 2, (h - viewHeight) / 2, viewWidth, viewHeight);
  emulatorView_ = id != 0;
  input_.SetEmulatorView(emulatorView_);
  // The window system's own events, for the fullscreen toggle pressed in the emulator's window.
  if (emulatorView_) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  session.emulatorScale = static_cast<uint8_t>(emulatorScale_);
  PublishPlace(session);
  session.emulatorWindow.store(id, std::memory_order_release);
  session.emulatorWindowAnswered.store(1, std::memory_order_release);
  FutexWake(session.emulatorWindowAnswered);
}

void Window::EndEmulatorView(SessionState& session) {
  if (emulatorView_) {
    events_->CloseInnerWindow();
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  }
  emulatorView_ = false;
  input_.SetEmulatorView(false);
  session.emulatorWindow.store(0, std::memory_order_release);
  // What came in for the emulator's window is not the program's.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  presentDue_ = true;
  recompose_ = true;
}

void Window::Hide() { SDL_HideWindow(window_); }

void Window::Show() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  presentDue_ = true;
}

}  // namespace hostdos::frontend
