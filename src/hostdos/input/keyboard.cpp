#include "input/keyboard.h"

#include "session/session.h"
#include "video/vga.h"

namespace hostdos::input {

uint8_t ReadKey(bool& available) {
  SessionState& session = Session();
  Keyboard& keyboard = session.keyboard;
  uint32_t head = keyboard.head.load();
  if (head == keyboard.tail.load()) {
    available = false;
    video::NoteInputPoll();
    return 0;
  }
  uint8_t code = keyboard.buffer[head % kKeyBufferSize];
  keyboard.head.store(head + 1);
  available = true;
  // A program that takes a key has given the user the moment to read what the screen shows.
  if (session.screenHeld.load(std::memory_order_relaxed)) session.screenHeld.store(0);
  return code;
}

bool TakeBreakKey() {
  SessionState& session = Session();
  TakeWindowKeys(session);
  Keyboard& keyboard = session.keyboard;
  uint32_t head = keyboard.head.load();
  if (head == keyboard.tail.load() || keyboard.buffer[head % kKeyBufferSize] != 3) return false;
  keyboard.head.store(head + 1);
  return true;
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

void TakeWindowKeys(SessionState& session) {
  Keyboard& keyboard = session.keyboard;
  uint32_t from = keyboard.windowHead.load(std::memory_order_relaxed);
  const uint32_t end = keyboard.windowTail.load(std::memory_order_acquire);
  if (from == end) return;
  uint32_t tail = keyboard.tail.load(std::memory_order_relaxed);
  const uint32_t head = keyboard.head.load(std::memory_order_acquire);
  while (from != end) {
    // The window queues keys whole: a 0 is the first half of an extended key.
    uint32_t length = keyboard.windowKeys[from % kKeyBufferSize] == 0 ? 2 : 1;
    if (tail - head + length > static_cast<uint32_t>(kKeyBufferSize)) break;
    for (uint32_t i = 0; i < length; ++i)
      keyboard.buffer[(tail + i) % kKeyBufferSize] = keyboard.windowKeys[(from + i) % kKeyBufferSize];
    tail += length;
    from += length;
  }
  keyboard.windowHead.store(from, std::memory_order_release);
  keyboard.tail.store(tail, std::memory_order_release);
}

}  // namespace hostdos::input
