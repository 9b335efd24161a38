// The window's keys on their way to the keyboard buffer. A program reads a key with two polls in one
// pass (a 0 and then the scan code of an extended key), so a key that landed between them would be
// split over two passes: its scan code read as a letter. The window therefore queues its keys in the
// session (Keyboard::windowKeys) and the program takes them into its buffer itself when it wakes for
// a retrace (input::TakeWindowKeys); every pass then finds each key whole or not at all.
#pragma once

#include "frontend/input/key_codes.h"
#include "session/session_state.h"

namespace hostdos::frontend {

// Queues the key for the program's next retrace. False (the key dropped whole, as a full keyboard
// buffer drops it) when the queue has no room.
bool QueueWindowKey(SessionState& session, KeyCode key);

}  // namespace hostdos::frontend
