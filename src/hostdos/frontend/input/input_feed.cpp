/*
 * Puts keys into byte rings and mouse changes into the session. Head and tail of a ring count on
 * without being reduced, and only the access takes them modulo the size, so tail minus head is the
 * number of bytes held.
 */
#include "frontend/input/input_feed.h"

#include <algorithm>

namespace hostdos::frontend {

bool AppendWholeKey(uint8_t* ring, std::atomic<uint32_t>& tail, const std::atomic<uint32_t>& head, KeyCode key) {
  // The relaxed load is enough only while a single thread appends to this ring.
  uint32_t end = tail.load(std::memory_order_relaxed);
  uint32_t start = head.load(std::memory_order_acquire);
  if (end - start + key.length > static_cast<uint32_t>(kKeyBufferSize)) return false;
  for (uint8_t i = 0; i < key.length; ++i) ring[(end + i) % kKeyBufferSize] = key.bytes[i];
  // The release store comes after the bytes, so a reader that acquires the new tail also sees
  // them.
  tail.store(end + key.length, std::memory_order_release);
  return true;
}

bool PushKey(SessionState& session, KeyCode key) {
  Keyboard& keyboard = session.keyboard;
  return AppendWholeKey(keyboard.buffer, keyboard.tail, keyboard.head, key);
}

void MoveMouse(SessionState& session, int x, int y) {
  Mouse& mouse = session.mouse;
  int minX = 0, maxX = 639, minY = 0, maxY = 199;
  // Before the first reset the limits are not set; then the whole virtual screen counts.
  if (mouse.installed && mouse.minX <= mouse.maxX && mouse.minY <= mouse.maxY) {
    minX = mouse.minX;
    maxX = mouse.maxX;
    minY = mouse.minY;
    maxY = mouse.maxY;
  }
  // std::clamp needs min <= max, which the test above ensures. With the default limits, x = 700
  // becomes 639.
  mouse.x = static_cast<int16_t>(std::clamp(x, minX, maxX));
  mouse.y = static_cast<int16_t>(std::clamp(y, minY, maxY));
}

void SetMouseButton(SessionState& session, Button button, bool down) {
  uint8_t bit = static_cast<uint8_t>(button);
  if (down) {
    session.mouse.buttons = static_cast<uint8_t>(session.mouse.buttons | bit);
  } else {
    session.mouse.buttons = static_cast<uint8_t>(session.mouse.buttons & ~bit);
  }
}

}  // namespace hostdos::frontend
