// The mouse driver's functions (int 33h) on the session's mouse state.
#pragma once

#include <cstdint>

namespace hostdos::input {

struct MouseRegisters {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  const void* esdx = nullptr;
};

void MouseInterrupt(MouseRegisters& registers);

// The arrow the driver shows after a reset.
extern const uint16_t kDefaultPointer[32];

}  // namespace hostdos::input
