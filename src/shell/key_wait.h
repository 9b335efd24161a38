// Waiting for a key from the session's keyboard, as PAUSE, MORE, DIR /P and CHOICE do.
#pragma once

#include <cstdint>

namespace shell {

// Waits until a key arrives and takes it (both codes of an extended key); returns its character, 0
// for an extended key. The wait sleeps between polls of the keyboard buffer. With `seconds` >= 0 it
// gives up after that long in session time and returns -1.
int NextKey(int seconds = -1);

// A key as the keyboard buffer holds it: its character, or 0 and the scan code of an extended key.
struct KeyPress {
  uint8_t character = 0;
  uint8_t scan = 0;
};
// As NextKey, with the extended key's scan code; false when `seconds` passed without a key.
bool NextKeyPress(KeyPress& key, int seconds = -1);

inline void WaitForKey() { NextKey(); }

// "Press any key to continue . . ." and the wait for the key, then a line end.
void PressAnyKey();

}  // namespace shell
