#include "frontend/key_queue.h"

namespace hostdos::frontend {

bool QueueWindowKey(SessionState& session, KeyCode key) {
  // A 0 in the queue starts an extended key: a lone 0 goes as the DOS code of Ctrl+2, a 0 and 3.
  if (key.length == 1 && key.bytes[0] == 0) key = KeyCode::Extended(3);
  Keyboard& keyboard = session.keyboard;
  uint32_t tail = keyboard.windowTail.load(std::memory_order_relaxed);
  uint32_t head = keyboard.windowHead.load(std::memory_order_acquire);
  if (tail - head + key.length > static_cast<uint32_t>(kKeyBufferSize)) return false;
  for (uint8_t i = 0; i < key.length; ++i) keyboard.windowKeys[(tail + i) % kKeyBufferSize] = key.bytes[i];
  keyboard.windowTail.store(tail + key.length, std::memory_order_release);
  return true;
}

}  // namespace hostdos::frontend
