#include "frontend/devices.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "frontend/command_line.h"
#include "frontend/input_feed.h"
#include "frontend/input_script.h"
#include "frontend/retrace_clock.h"
#include "frontend/window.h"

namespace hostdos::frontend {

namespace {

// Headless, how long the clock sleeps between looks at the program when no retrace is wanted.
constexpr int kHeadlessPollMs = 20;
// With a window, how long the program has to end after the user closed it.
constexpr int64_t kCloseGraceNanoseconds = 2000000000LL;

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

// Lock step: a retrace starts whenever the program waits for one, after the script's commands for it.
int RunHeadless(SessionState& session, const DeviceOptions& options, ScriptRunner& runner, bool haveScript,
                const std::function<bool()>& programRunning) {
  const long long idleLimit = static_cast<long long>(options.idleLimitSeconds) * kRetraceHz;
  long long idleFrames = 0;
  for (;;) {
    if (Ending(session)) return -1;
    if (!RetraceRequested(session, kHeadlessPollMs)) {
      if (!programRunning()) return -1;
      continue;
    }
    // The idle time counts the retraces that pass once the script is used up.
    bool usedUp = runner.Done();
    runner.Step();
    if (usedUp && idleLimit > 0 && ++idleFrames > idleLimit) {
      std::fprintf(stderr,
                   haveScript ? "hostdos: the input script is used up and the program has waited for input for %d "
                                "seconds of session time; ending the session\n"
                              : "hostdos: there is no input script and the program has waited for input for %d "
                                "seconds of session time; ending the session\n",
                   options.idleLimitSeconds);
      return kIdleLimitStatus;
    }
    StartRetrace(session);
  }
}

// The window's clock: a retrace every 1/70 s. The picture is taken at the retrace start, when a
// program that draws once a frame has finished its drawing, and shown at once.
int RunWindowed(SessionState& session, const DeviceOptions& options, ScriptRunner& runner,
                const std::function<bool()>& programRunning) {
  std::string error;
  std::unique_ptr<Window> window = Window::Open(options, session, error);
  if (!window) {
    std::fprintf(stderr, "hostdos: %s (hostdos run --headless runs without a window)\n", error.c_str());
    return kDevicesFailed;
  }
  FramePacer pacer;
  int64_t closeDeadline = 0;
  bool steppedAside = false;
  for (;;) {
    if (Ending(session) || !programRunning()) return -1;
    // While a DOS program runs in the emulator's own window, this one steps aside.
    bool emulator = session.emulatorRunning.load(std::memory_order_acquire) != 0;
    if (emulator != steppedAside && !closeDeadline) {
      if (emulator) window->Hide(); else window->Show();
      steppedAside = emulator;
    }
    if (closeDeadline && FramePacer::Now() >= closeDeadline) return kWindowClosedStatus;
    pacer.WaitForNextFrame();
    window->Update(session);
    runner.Step();
    // The window's keys reach the keyboard buffer before the retrace wakes the program, as the
    // script's do, so that no pass finds half of an extended key.
    window->HandleEvents(session);
    window->DeliverKeys(session);
    // The retrace ends by itself after its length, so the clock sleeps on to the next frame.
    StartRetrace(session, kRetraceNanoseconds);
    if (window->CloseRequested() && !closeDeadline) {
      // Closing the window is the user's exit: the program gets Alt+X and ends as it would on exit.
      PushKey(session, KeyCode::Extended(scan::kAltX));
      window->Hide();
      closeDeadline = FramePacer::Now() + kCloseGraceNanoseconds;
    }
    window->Present();
  }
}

}  // namespace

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
  if (options.headless) return RunHeadless(session, options, runner, script.has_value(), programRunning);
  return RunWindowed(session, options, runner, programRunning);
}

}  // namespace hostdos::frontend
