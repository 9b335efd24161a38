// The session's window (SDL2): draws the screen when it changed, and turns the window's key and mouse
// events into keyboard codes and mouse-driver state; over the window the driver's position is the
// host pointer's, even after the program sets it.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>

#include "frontend/devices/display_device.h"
#include "frontend/devices/screen_geometry.h"
#include "frontend/devices/window_events.h"
#include "frontend/devices/window_input.h"
#include "frontend/devices/window_wakes.h"
#include "frontend/input/key_queue.h"
#include "frontend/pictures/screen_picture.h"
#include "session/session_state.h"

namespace hostdos::frontend {

struct DeviceOptions;

class Window final : public DisplayDevice {
 public:
  // Why no window can open here (no display, or only SDL's invisible drivers), or empty when one can,
  // SDL's video then left started for Open. Asked before the session's program starts, so that a run
  // without a display ends before it begins.
  static std::string DisplayProblem();
  // Opens the window; nullptr with `error` set when there is no display to open it on.
  static std::unique_ptr<Window> Open(const DeviceOptions& options, SessionState& session, std::string& error);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Takes the screen into the session's ShownScreen and composes the picture when anything it is made
  // from changed. True when a Present is due.
  bool Update(SessionState& session) override;
  void Present() override;

  // Applies the window's pending events to the session, after moving the host pointer to the
  // driver's position when the program set it. Keys are queued for the program's next retrace.
  void HandleEvents(SessionState& session) override;
  // Sleeps until the window system has input, a program of the session woke the front end (the
  // picture may have changed) or the clock reaches `until`.
  void Wait(int64_t until) override;
  // Whether the loop must look once a frame: a quick click's release is due, or the window system's
  // connection cannot be slept on.
  bool NeedsEveryFrame() const override { return input_.ReleasePending() || !events_->CanWait(); }
  bool CloseRequested() const override { return closeRequested_; }
  // Whether a key was pressed (or a button clicked) since the last call: the end of a held message.
  bool TakeKeyPressed() override { return input_.TakeKeyPressed(); }
  // Fills the screen (at the desktop's own size), or goes back to the window; Alt+Enter and F11 toggle
  // it, and the program never sees those keys. The session's `fullscreen` follows.
  void SetFullscreen(SessionState& session, bool on);
  // While a DOS program runs in the emulator: a window inside this one for it to draw in, centred,
  // 320 x 200 times the largest whole multiple up to 3 that fits, with the keyboard focus; named in
  // the session (emulatorWindow, 0 where none can be made). Keys and the mouse are the emulator's
  // meanwhile, but for the fullscreen toggle and the close.
  void StartEmulatorView(SessionState& session) override;
  void EndEmulatorView(SessionState& session) override;
  void Hide() override;
  // Shows the window again after Hide, raised and redrawn.
  void Show() override;

 private:
  // Starts SDL's video; empty when it offers a real display, else the reason (and video is shut again).
  static std::string StartVideo();
  Window() = default;
  void FollowWarp(SessionState& session);
  // The window's place and size into the session, for an emulator that opens its own window there.
  void PublishPlace(SessionState& session);
  void CentreEmulatorView();
  void HandleEvent(const SDL_Event& event, SessionState& session);
  Rect Area() const;
  bool EnsureTextures(int width, int height);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;  // the picture, one texel a pixel
  SDL_Texture* scaled_ = nullptr;  // the picture enlarged by whole multiples, then filtered to the area
  int sourceWidth_ = 0, sourceHeight_ = 0;
  int scaledWidth_ = 0, scaledHeight_ = 0;
  bool aspect_ = false;
  bool graphics_ = true;  // the mode of the last picture: how window positions map to units
  bool hostCursorShown_ = true;
  bool presentDue_ = true;
  bool closeRequested_ = false;
  bool fullscreen_ = false;
  bool emulatorView_ = false;
  int emulatorScale_ = 1;
  SDL_Rect windowed_{};  // the window's place before it covered the display by itself
  uint32_t warpVersion_ = 0;
  std::unique_ptr<WindowEvents> events_;
  std::unique_ptr<WindowWakes> wakes_;
  WindowInput input_;
  int64_t lastPump_ = 0;
  Picture picture_;
  bool recompose_ = true;  // the picture is composed afresh at the next Update, changed or not
};

}  // namespace hostdos::frontend
