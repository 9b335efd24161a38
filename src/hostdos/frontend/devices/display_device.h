// What the windowed device loop needs of a display: the SDL window in a session, a fake in the tests
// that drive the loop without a display.
#pragma once

#include <cstdint>
#include <functional>

#include "session/session_state.h"

namespace hostdos::frontend {

class ScriptRunner;

class DisplayDevice {
 public:
  virtual ~DisplayDevice() = default;

  // Takes the screen from the session and composes the picture when anything it is made from
  // changed. True when a Present is due.
  virtual bool Update(SessionState& session) = 0;
  virtual void Present() = 0;
  // Applies the display's pending input to the session; keys are queued for the program's next retrace.
  virtual void HandleEvents(SessionState& session) = 0;
  // Sleeps until the display has input, `wakeFd` is readable or the monotonic clock reaches `until`.
  virtual void Wait(int wakeFd, int64_t until) = 0;
  // Whether the loop must look once a frame whatever else happens.
  virtual bool NeedsEveryFrame() const = 0;
  // Whether the user asked to close the display.
  virtual bool CloseRequested() const = 0;
  // Whether a key was pressed (or a button clicked) since the last call: the end of a held message.
  virtual bool TakeKeyPressed() = 0;
  // While a DOS program runs in the emulator, the display makes room for it (see Window).
  virtual void StartEmulatorView(SessionState& session) = 0;
  virtual void EndEmulatorView(SessionState& session) = 0;
  virtual void Hide() = 0;
  virtual void Show() = 0;
};

// The windowed device loop over `display` until `programRunning` returns false or the session is
// ending (-1), or the user closed the display and the program did not end within two seconds
// (kWindowClosedStatus). The script's commands come at the retraces of the session's clock. A message
// the session left on the text screen (SessionState::screenHeld) stays, with a notice, until a key,
// a click or the close.
int RunDisplayLoop(SessionState& session, ScriptRunner& runner, DisplayDevice& display,
                   const std::function<bool()>& programRunning);

}  // namespace hostdos::frontend
