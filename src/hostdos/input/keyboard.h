// The keyboard buffer of the session: DOS codes, a character or 0 followed by the scan code.
#pragma once

#include <cstdint>
#include <string_view>

#include "session/session_state.h"

namespace hostdos::input {

// int 21h AH=06h DL=FFh: the next code, or 0 when none waits. Never waits itself.
uint8_t ReadKey(bool& available);

// Takes a Ctrl+C (code 3) that waits first in the buffer, after the window's keys came in: how a
// command interpreter notices a break between the lines of a batch file. True when there was one.
bool TakeBreakKey();

// Front end and tests: appends codes to the buffer (dropped when it is full).
void PushKeys(std::string_view codes);

// With a window, at a retrace: moves the window's keys (Keyboard::windowKeys), oldest first, into the
// buffer as far as they fit whole; both bytes of an extended key become visible together.
void TakeWindowKeys(SessionState& session);

}  // namespace hostdos::input
