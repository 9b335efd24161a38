#include "frontend/devices/devices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "frontend/devices/display_device.h"
#include "frontend/devices/headless_device.h"
#include "frontend/devices/retrace_clock.h"
#include "frontend/devices/window.h"
#include "frontend/input/input_feed.h"
#include "frontend/input/input_script.h"
#include "frontend/input/key_queue.h"
#include "frontend/options/command_line.h"
#include "video/shown_screen.h"
#include "video/window_clock.h"

namespace hostdos::frontend {

namespace {

// With a window, how long the program has to end after the user closed it.
constexpr int64_t kCloseGraceNanoseconds = 2000000000LL;
// With a window and nothing to do, how often the loop looks around all the same (a picture drawn
// without a retrace wait, the window system's own business).
constexpr int64_t kQuietLookNanoseconds = 500000000LL;
// Pictures come at most this close together: about once a frame.
constexpr int64_t kShortestDrawGap = kFrameNanoseconds * 3 / 4;

bool Ending(const SessionState& session) { return session.ending.load(std::memory_order_acquire) != 0; }

bool LoadScript(const DeviceOptions& options, std::optional<InputScript>& script, std::string& error) {
  if (options.inputScript.empty()) return true;
  InputScript loaded;
  if (!LoadInputScript(options.inputScript, loaded, error)) return false;
  script = std::move(loaded);
  return true;
}

std::filesystem::path ScreenshotDir(const DeviceOptions& options) {
  return options.screenshotDir.empty() ? std::filesystem::path(".") : std::filesystem::path(options.screenshotDir);
}

// The script used up and the program still waiting for input at the idle limit: says so. True when
// the limit has passed.
bool IdleLimitPassed(const IdleLimit& idle, long long& idleFrames) {
  if (idle.frames <= 0 || ++idleFrames <= idle.frames) return false;
  std::fprintf(stderr,
               idle.haveScript ? "hostdos: the input script is used up and the program has waited for input for %d "
                                 "seconds of session time; ending the session\n"
                               : "hostdos: there is no input script and the program has waited for input for %d "
                                 "seconds of session time; ending the session\n",
               idle.seconds);
  return true;
}

// The last line of the text screen says how to close the window; the screen moves up a line when
// that line holds text.
void AddCloseNotice(SessionState& session) {
  static constexpr char kNotice[] = "Press any key or close the window to end.";
  TextScreen& text = session.display.text;
  uint8_t* last = &text.cells[(kTextRows - 1) * kTextColumns * 2];
  bool blank = true;
  for (int column = 0; column < kTextColumns; ++column) blank = blank && last[column * 2] == ' ';
  if (!blank) std::memmove(text.cells, text.cells + kTextColumns * 2, (kTextRows - 1) * kTextColumns * 2);
  for (int column = 0; column < kTextColumns; ++column) {
    last[column * 2] = column < static_cast<int>(sizeof kNotice) - 1 ? static_cast<uint8_t>(kNotice[column]) : ' ';
    last[column * 2 + 1] = 0x70;  // black on light grey
  }
  text.cursorStart |= 0x20;  // no cursor
  video::NoteWritten(session.display);
}

// The session has ended with a message on the screen that the user has not had the moment to read:
// the window stays with it until a key, a click or the window's close.
void HoldMessage(SessionState& session, DisplayDevice& display) {
  AddCloseNotice(session);
  display.Show();
  display.TakeKeyPressed();
  for (;;) {
    display.HandleEvents(session);
    if (display.CloseRequested() || display.TakeKeyPressed()) return;
    display.Update(session);
    display.Present();
    display.Wait(video::MonotonicNow() + kQuietLookNanoseconds);
  }
}

bool MessageHeld(const SessionState& session) {
  return session.screenHeld.load(std::memory_order_acquire) != 0 && !GraphicsMode(session.display);
}

int RunWindowed(SessionState& session, const DeviceOptions& options, ScriptRunner& runner,
                const std::function<bool()>& programRunning) {
  std::string error;
  std::unique_ptr<Window> window = Window::Open(options, session, error);
  if (!window) {
    std::fprintf(stderr, "hostdos: %s (hostdos run --headless runs without a window)\n", error.c_str());
    return kDevicesFailed;
  }
  // The window has no idle limit: the user may take over.
  return RunDisplayLoop(session, runner, *window, programRunning);
}

}  // namespace

// A window follows the session's clock, which the program reads itself; the loop sleeps until
// something happens: input from the window system, a program saying the picture may have changed
// (video::WantRedraw), or a deadline. With nothing to do it looks around twice a second. While
// an input script runs or the emulator has stepped in, it looks once a frame. Headless, the same
// loop sleeps until the program waits for a retrace, and starts it after the script's commands.
int RunDisplayLoop(SessionState& session, ScriptRunner& runner, DisplayDevice& display,
                   const std::function<bool()>& programRunning, const IdleLimit& idle) {
  if (display.QueuesKeys()) runner.QueueKeys();
  int64_t closeDeadline = 0;
  bool steppedAside = false;
  int64_t lastDraw = 0;
  bool drawPending = true;
  long long idleFrames = 0;
  for (;;) {
    if (Ending(session) || !programRunning()) {
      if (!closeDeadline && !programRunning() && display.Watched() && MessageHeld(session))
        HoldMessage(session, display);
      return -1;
    }
    int64_t now = video::MonotonicNow();
    // While a DOS program runs in the emulator's own window, this one steps aside.
    bool emulator = session.emulatorRunning.load(std::memory_order_acquire) != 0;
    // While a DOS program runs in the emulator, the emulator draws inside this window, or where it
    // cannot, in a window of its own at this one's place while this one steps aside.
    if (emulator != steppedAside && !closeDeadline) {
      if (emulator) {
        display.StartEmulatorView(session);
        if (session.emulatorWindow.load(std::memory_order_acquire) == 0) display.Hide();
      } else {
        display.EndEmulatorView(session);
        display.Show();
      }
      steppedAside = emulator;
    }
    if (closeDeadline && now >= closeDeadline) return kWindowClosedStatus;
    // The script's commands come at the display's retraces; with a window its keys reach the program
    // at its next retrace, as the window's do. The idle time counts the retraces that pass once the
    // script is used up.
    if (int64_t due = display.TakeDueRetraces(session, now); due > 0) {
      for (int64_t i = 0; i < due; ++i) {
        bool usedUp = runner.Done();
        runner.Step();
        if (usedUp && IdleLimitPassed(idle, idleFrames)) return kIdleLimitStatus;
      }
      display.StartDueRetraces(session);
    }
    display.HandleEvents(session);
    if (display.CloseRequested() && !closeDeadline) {
      // Closing the window is the user's exit: the program gets Alt+X and ends as it would on exit.
      QueueWindowKey(session, KeyCode::Extended(scan::kAltX));
      display.Hide();
      closeDeadline = now + kCloseGraceNanoseconds;
    }
    // At most one picture a frame, however often the loop wakes.
    if (now - lastDraw >= kShortestDrawGap) {
      // Cleared before the screen is taken: a change made after this is reported again.
      session.shown.redrawWanted.exchange(0, std::memory_order_acq_rel);
      display.Update(session);
      display.Present();
      lastDraw = now;
      drawPending = false;
    } else {
      drawPending = true;
    }
    int64_t until = now + kQuietLookNanoseconds;
    if (!runner.Done() || emulator || display.NeedsEveryFrame())
      until = std::min(until, display.NextRetrace(session, now));
    if (drawPending) until = std::min(until, lastDraw + kShortestDrawGap);
    if (closeDeadline) until = std::min(until, closeDeadline);
    display.Wait(until);
  }
}

std::string DisplayProblem() {
  std::string problem = NoDisplayReason();
  if (problem.empty() && !(problem = Window::DisplayProblem()).empty())
    problem += "; run with --headless to run without a window";
  return problem;
}

std::string CheckDeviceOptions(const DeviceOptions& options) {
  std::optional<InputScript> script;
  std::string error;
  LoadScript(options, script, error);
  return error;
}

int RunDevices(SessionState& session, const DeviceOptions& options, const std::function<bool()>& programRunning) {
  std::optional<InputScript> script;
  std::string error;
  if (!LoadScript(options, script, error)) {
    std::fprintf(stderr, "hostdos: %s\n", error.c_str());
    return kDevicesFailed;
  }
  ScriptRunner runner(script ? std::move(*script) : InputScript{}, session, ScreenshotDir(options));
  if (!options.headless) return RunWindowed(session, options, runner, programRunning);
  HeadlessDevice headless(session);
  IdleLimit idle{static_cast<long long>(options.idleLimitSeconds) * kRetraceHz, options.idleLimitSeconds,
                 script.has_value()};
  return RunDisplayLoop(session, runner, headless, programRunning, idle);
}

}  // namespace hostdos::frontend
