#include "key_wait.h"

#include "input/keyboard.h"
#include "messages.h"
#include "output.h"

namespace shell {

void WaitForKey() {
  for (;;) {
    bool available = false;
    uint8_t code = hostdos::input::ReadKey(available);
    if (!available) continue;  // ReadKey sleeps on the retrace after a few empty polls
    if (code == 0) {
      do hostdos::input::ReadKey(available);
      while (!available);
    }
    return;
  }
}

void PressAnyKey() {
  Out(msg::kPressAnyKey);
  WaitForKey();
  Out("\r\n");
}

}  // namespace shell
