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

// Whether anything the window's picture is made from (or the pointer position the window should
// follow, or the emulator's turn) differs from what the window took last.
bool ScreenDiffers(const SessionState& session);

// Front end: copies the screen into the session's ShownScreen; true when it differed.
bool TakeShownScreen(SessionState& session);

// Wakes the front end (one futex wake).
void WakeFrontEnd(SessionState& session);

// Program: the picture may have changed; wakes the front end unless a wake is pending already.
void WantRedraw(SessionState& session);

// Program, with a window: wakes the front end when the screen differs from what it shows.
void NoteScreen(SessionState& session);

}  // namespace hostdos::video
