// The mouse driver's functions (int 33h) on the session's mouse state.
#pragma once

#include <cstdint>

namespace hostdos::input {

struct MouseRegisters {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  const void* esdx = nullptr;
};

// Functions 0 to 4, 7, 8, 9, and the wheel of the mouse-wheel extension: 11h answers AX=574Dh with
// CX bit 0 set, and from then until the next reset function 3 gives in BH the notches turned since
// (signed, towards the user positive).
void MouseInterrupt(MouseRegisters& registers);

// The arrow the driver shows after a reset.
extern const uint16_t kDefaultPointer[32];

}  // namespace hostdos::input
