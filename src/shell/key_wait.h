// Waiting for a key from the session's keyboard, as PAUSE and DIR /P do.
#pragma once

namespace shell {

// Waits until a key arrives and takes it (both codes of an extended key). The wait sleeps between
// polls of the keyboard buffer.
void WaitForKey();

// "Press any key to continue . . ." and the wait for the key, then a line end.
void PressAnyKey();

}  // namespace shell
