// The session's window (SDL2): draws the screen when it changed, and turns the window's key and mouse
// events into keyboard codes and mouse-driver state; over the window the driver's position is the
// host pointer's, even after the program sets it.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>

#include "frontend/key_queue.h"
#include "frontend/screen_geometry.h"
#include "frontend/screen_picture.h"
#include "frontend/window_events.h"
#include "session/session_state.h"

namespace hostdos::frontend {

struct DeviceOptions;

class Window {
 public:
  // Why no window can open here (no display, or only SDL's invisible drivers), or empty when one can,
  // SDL's video then left started for Open. Asked before the session's program starts, so that a run
  // without a display ends before it begins.
  static std::string DisplayProblem();
  // Opens the window; nullptr with `error` set when there is no display to open it on.
  static std::unique_ptr<Window> Open(const DeviceOptions& options, SessionState& session,
                                      std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Takes the screen into the session's ShownScreen and composes the picture when anything it is made
  // from changed. True when a Present is due.
  bool Update(SessionState& session);
  void Present();

  // Applies the window's pending events to the session, after moving the host pointer to the
  // driver's position when the program set it. Keys are queued for the program's next retrace.
  void HandleEvents(SessionState& session);
  // Sleeps until the window system has input, `wakeFd` is readable or the clock reaches `until`.
  void Wait(int wakeFd, int64_t until);
  // Whether the loop must look once a frame: a quick click's release is due, or the window system's
  // connection cannot be slept on.
  bool NeedsEveryFrame() const { return pendingRelease_ != 0 || !events_->CanWait(); }
  bool CloseRequested() const { return closeRequested_; }
  // Whether a key was pressed (or a button clicked) since the last call: the end of a held message.
  bool TakeKeyPressed() { return std::exchange(keyPressed_, false); }
  // Fills the screen (at the desktop's own size), or goes back to the window; Alt+Enter and F11 toggle
  // it, and the program never sees those keys. The session's `fullscreen` follows.
  void SetFullscreen(SessionState& session, bool on);
  // While a DOS program runs in the emulator: a window inside this one for it to draw in, centred,
  // 320 x 200 times the largest whole multiple up to 3 that fits, with the keyboard focus; named in
  // the session (emulatorWindow, 0 where none can be made). Keys and the mouse are the emulator's
  // meanwhile, but for the fullscreen toggle and the close.
  void StartEmulatorView(SessionState& session);
  void EndEmulatorView(SessionState& session);
  void Hide();
  // Shows the window again after Hide, raised and redrawn.
  void Show();

 private:
  // Starts SDL's video; empty when it offers a real display, else the reason (and video is shut again).
  static std::string StartVideo();
  Window() = default;
  void FollowWarp(SessionState& session);
  // The window's place and size into the session, for an emulator that opens its own window there.
  void PublishPlace(SessionState& session);
  void CentreEmulatorView();
  void HandleEvent(const SDL_Event& event, SessionState& session);
  void MovePointer(SessionState& session, int windowX, int windowY);
  Rect Area() const;
  bool EnsureTextures(int width, int height);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;   // the picture, one texel a pixel
  SDL_Texture* scaled_ = nullptr;   // the picture enlarged by whole multiples, then filtered to the area
  int sourceWidth_ = 0, sourceHeight_ = 0;
  int scaledWidth_ = 0, scaledHeight_ = 0;
  bool aspect_ = false;
  bool graphics_ = true;       // the mode of the last picture: how window positions map to units
  bool hostCursorShown_ = true;
  bool presentDue_ = true;
  bool closeRequested_ = false;
  bool keyPressed_ = false;
  bool fullscreen_ = false;
  bool emulatorView_ = false;
  int emulatorScale_ = 1;
  SDL_Rect windowed_{};        // the window's place before it covered the display by itself
  // A press stays visible to the program for two retraces even when the host releases the button at
  // once (a quick tap, xdotool's click): the program samples the buttons once a retrace.
  int64_t pressFrame_[3] = {};
  uint8_t pendingRelease_ = 0;
  void SetButton(SessionState& session, Button button, bool down);
  void ApplyPendingReleases(SessionState& session);
  bool skipText_ = false;      // the text input of a key press that was already taken as a code
  uint32_t warpVersion_ = 0;
  std::unique_ptr<WindowEvents> events_;
  int64_t lastPump_ = 0;
  Picture picture_;
  bool recompose_ = true;      // the picture is composed afresh at the next Update, changed or not
};

}  // namespace hostdos::frontend
