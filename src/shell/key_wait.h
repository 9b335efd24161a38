// Waiting for a key from the session's keyboard, as PAUSE, MORE, DIR /P and CHOICE do.
#pragma once

#include <cstdint>

namespace shell {

// Waits until a key arrives and takes it (both codes of an extended key); returns its character, 0
// for an extended key. The wait sleeps between polls of the keyboard buffer. With `seconds` >= 0 it
// gives up after that long in session time and returns -1.
int NextKey(int seconds = -1);

inline void WaitForKey() { NextKey(); }

// "Press any key to continue . . ." and the wait for the key, then a line end.
void PressAnyKey();

}  // namespace shell
