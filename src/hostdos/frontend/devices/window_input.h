// The window's input apart from the window itself: SDL's key, text, pointer, button and wheel events
// turned into keyboard codes and mouse-driver state. The fullscreen toggle (Alt+Enter, F11) is taken
// out here and never reaches the program.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <utility>

#include "frontend/devices/screen_geometry.h"
#include "frontend/input/input_feed.h"
#include "session/session_state.h"

namespace hostdos::frontend {

class WindowInput {
 public:
  // Applies one event, positions in the window mapped through `area` (where the picture is drawn).
  // True when the event is the fullscreen toggle, which the window then carries out. While the
  // emulator's view is open, every other key and the mouse are the emulator's and nothing happens.
  bool Apply(const SDL_Event& event, SessionState& session, const Rect& area);
  // The driver's position put under the window position (windowX, windowY).
  void MovePointer(SessionState& session, const Rect& area, int windowX, int windowY);
  // Releases a quick click's button once the program has seen it pressed for two retraces.
  void ApplyPendingReleases(SessionState& session);
  // Whether a release is due at a later retrace.
  bool ReleasePending() const { return pendingRelease_ != 0; }
  // Whether a key was pressed (or a button clicked) since the last call.
  bool TakeKeyPressed() { return std::exchange(keyPressed_, false); }
  void SetEmulatorView(bool on) { emulatorView_ = on; }

 private:
  void SetButton(SessionState& session, Button button, bool down);

  bool emulatorView_ = false;
  bool keyPressed_ = false;
  bool skipText_ = false;  // the text input of a key press that was already taken as a code
  // A press stays visible to the program for two retraces even when the host releases the button at
  // once (a quick tap, xdotool's click): the program samples the buttons once a retrace.
  int64_t pressFrame_[3] = {};
  uint8_t pendingRelease_ = 0;
};

}  // namespace hostdos::frontend
