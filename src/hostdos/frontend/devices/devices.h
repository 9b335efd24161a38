// The front end's devices: the clock (vertical retrace), input (window events or the input script),
// and the display (a window, or screenshots only when headless).
#pragma once

#include <functional>
#include <string>

#include "session/session_state.h"

namespace hostdos::frontend {

struct DeviceOptions {
  bool headless = false;
  std::string inputScript;    // --input FILE; empty for none
  std::string screenshotDir;  // --screenshots DIR; default: the current directory
  int idleLimitSeconds = 60;  // --idle-limit S: session time allowed after the script is used up
                              // (headless only; 0 for no limit)
  int scale = 3;              // [display] scale
  bool aspect = false;        // [display] aspect: show mode 13h at 4:3
  bool fullscreen = false;    // [display] fullscreen, --fullscreen: the window starts filling the screen
  std::string title = "hostdos";
};

// Exit status of RunDevices when the devices cannot start: a faulty input script, no display for
// the window. The reason is on standard error.
constexpr int kDevicesFailed = 2;
// Exit status when the input script is used up and the program went on waiting for input.
constexpr int kIdleLimitStatus = 124;
// Exit status when the user closed the window and the program did not end by itself.
constexpr int kWindowClosedStatus = 100;

// Why the window cannot open (no display named, none reachable, or only SDL's invisible drivers), or
// empty when it can. Asked before the program starts, so that a run without a display never begins.
std::string DisplayProblem();

// What RunDevices would refuse before it runs anything (an unreadable or faulty input script), so
// that the session can stop before it starts the program. Empty when all is well.
std::string CheckDeviceOptions(const DeviceOptions& options);

// Runs the devices on the calling (main) thread until `programRunning` returns false. Returns -1 in
// that case, or an exit status that ends the session early: 124 when the input script is used up and
// the program has gone on waiting for input for the idle limit (said on standard error), or 100 when
// the user closed the window and the program has not ended within two seconds (the program sees the
// close as the user's exit, Alt+X), or kDevicesFailed. Also returns -1 once SessionState::ending is
// set.
int RunDevices(SessionState& session, const DeviceOptions& options, const std::function<bool()>& programRunning);

}  // namespace hostdos::frontend
