#include "input/keyboard.h"

#include "session/session.h"
#include "video/vga.h"

namespace hostdos::input {

uint8_t ReadKey(bool& available) {
  Keyboard& keyboard = Session().keyboard;
  uint32_t head = keyboard.head.load();
  if (head == keyboard.tail.load()) {
    available = false;
    video::NoteInputPoll();
    return 0;
  }
  uint8_t code = keyboard.buffer[head % kKeyBufferSize];
  keyboard.head.store(head + 1);
  available = true;
  return code;
}

void PushKeys(std::string_view codes) {
  Keyboard& keyboard = Session().keyboard;
  for (char c : codes) {
    uint32_t tail = keyboard.tail.load();
    if (tail - keyboard.head.load() >= kKeyBufferSize) return;
    keyboard.buffer[tail % kKeyBufferSize] = static_cast<uint8_t>(c);
    keyboard.tail.store(tail + 1);
  }
}

}  // namespace hostdos::input
