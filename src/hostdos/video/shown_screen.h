// What the window shows, kept in the session (ShownScreen): the front end takes the screen into it
// when it draws, and a program compares the screen with it at its retrace wait and wakes the front
// end only when they differ. An idle menu thus costs the front end nothing.
#pragma once

#include "session/session_state.h"

namespace hostdos::video {

// Whether the program would see the driver's pointer now.
inline bool PointerShown(const SessionState& session) {
  return session.flags.mouse && session.mouse.installed && session.mouse.level >= 0;
}

// A writer of video memory, the palette or the text cells: what the screen shows may have changed.
inline void NoteWritten(Display& display) { display.written.store(1, std::memory_order_relaxed); }

// Whether anything the window's picture is made from (or the pointer position the window should
// follow, or the emulator's turn) differs from what the window took last.
bool ScreenDiffers(const SessionState& session);

// Front end: copies the screen into the session's ShownScreen; true when it differed.
bool TakeShownScreen(SessionState& session);

// Wakes the front end (one futex wake).
void WakeFrontEnd(SessionState& session);

// Program: the picture may have changed; wakes the front end unless a wake is pending already.
void WantRedraw(SessionState& session);

// Program, with a window: wakes the front end when the screen differs from what it shows. Video
// memory, the palette and the text cells are compared only when written since the last look.
void NoteScreen(SessionState& session);

}  // namespace hostdos::video
