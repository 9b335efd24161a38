// What the input devices (window events, the input script) change in the session: the keyboard
// buffer and the mouse driver's position and buttons.
#pragma once

#include "frontend/input/key_codes.h"
#include "session/session_state.h"

namespace hostdos::frontend {

// Appends the key's codes to the keyboard buffer. False (nothing written) when they do not fit.
bool PushKey(SessionState& session, KeyCode key);

// Appends the key's codes to a ring of kKeyBufferSize bytes, then moves its tail past them, so that
// both halves of an extended key appear together. False (nothing written) when they do not fit.
bool AppendWholeKey(uint8_t* ring, std::atomic<uint32_t>& tail, const std::atomic<uint32_t>& head, KeyCode key);

// Moves the mouse to driver position (x, y), kept within the driver's limits.
void MoveMouse(SessionState& session, int x, int y);

void SetMouseButton(SessionState& session, Button button, bool down);

}  // namespace hostdos::frontend
