#include "key_wait.h"

#include <ctime>

#include "input/keyboard.h"
#include "messages.h"
#include "output.h"

namespace shell {

int NextKey(int seconds) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    bool available = false;
    uint8_t code = hostdos::input::ReadKey(available);  // sleeps on the retrace after a few empty polls
    if (available) {
      if (code == 0) {
        do hostdos::input::ReadKey(available);
        while (!available);
      }
      return code;
    }
    if (seconds >= 0) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      if (now.tv_sec - start.tv_sec + (now.tv_nsec - start.tv_nsec) / 1e9 >= seconds) return -1;
    }
  }
}

void PressAnyKey() {
  Out(msg::kPressAnyKey);
  WaitForKey();
  Out("\r\n");
}

}  // namespace shell
