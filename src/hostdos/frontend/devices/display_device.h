// What the device loop needs of a display: the SDL window, the headless device (no picture, the
// retrace in lock step with the program), or a fake in the tests that drive the loop without a
// display.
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
  // Sleeps until the display has input, a program woke the front end, a retrace is due or the
  // monotonic clock reaches `until`.
  virtual void Wait(int64_t until) = 0;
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

  // The retrace clock. By default the session's own, which the program reads itself (a window): the
  // retraces it passed since the last call are due, each gets the script's commands for it, and the
  // script's keys wait in the window queue for the program's next retrace. The headless device runs
  // in lock step instead: a retrace is due when the program waits for one, and starts once its
  // commands are applied.
  //
  // The retraces due since the last call (none at the first).
  virtual int64_t TakeDueRetraces(SessionState& session, int64_t now);
  // The script's commands for the due retraces are applied.
  virtual void StartDueRetraces(SessionState&) {}
  // When the next retrace falls due, for the loop's sleep while a script runs.
  virtual int64_t NextRetrace(const SessionState& session, int64_t now) const;
  // Whether the script's keys go through the window queue (or straight into the keyboard buffer,
  // while the program waits for the retrace).
  virtual bool QueuesKeys() const { return true; }
  // Whether someone sees the display: a message left on the text screen then stays until a key.
  virtual bool Watched() const { return true; }

 private:
  int64_t clockFrame_ = INT64_MIN;
};

// When the loop gives up on a program that waits for input it never gets: after `frames` retraces
// (0 for never) once the script is used up.
struct IdleLimit {
  long long frames = 0;
  int seconds = 0;  // for the message
  bool haveScript = false;
};

// The device loop over `display` until `programRunning` returns false or the session is ending (-1),
// the user closed the display and the program did not end within two seconds (kWindowClosedStatus),
// or the idle limit passed (kIdleLimitStatus, said on standard error). The script's commands come at
// the display's retraces. A message the session left on the text screen (SessionState::screenHeld)
// stays on a watched display, with a notice, until a key, a click or the close.
int RunDisplayLoop(SessionState& session, ScriptRunner& runner, DisplayDevice& display,
                   const std::function<bool()>& programRunning, const IdleLimit& idle = {});

}  // namespace hostdos::frontend
