#include "key_wait.h"

#include <atomic>

#include "input/keyboard.h"
#include "messages.h"
#include "output.h"
#include "session/session.h"

namespace shell {

bool NextKeyPress(KeyPress& key, int seconds) {
  // Time is the session's: retraces, 70 a second, which a headless session may run faster than the
  // host's clock.
  std::atomic<uint32_t>& frames = hostdos::Session().retrace.frames;
  uint32_t start = frames.load();
  for (;;) {
    bool available = false;
    uint8_t code = hostdos::input::ReadKey(available);  // sleeps on the retrace after a few empty polls
    if (available) {
      key.character = code;
      key.scan = 0;
      if (code == 0) {
        do key.scan = hostdos::input::ReadKey(available);
        while (!available);
      }
      return true;
    }
    if (seconds >= 0 && frames.load() - start >= static_cast<uint32_t>(seconds) * hostdos::kRetraceHz) return false;
  }
}

int NextKey(int seconds) {
  KeyPress key;
  return NextKeyPress(key, seconds) ? key.character : -1;
}

void PressAnyKey() {
  Out(msg::kPressAnyKey);
  WaitForKey();
  Out("\r\n");
}

}  // namespace shell
