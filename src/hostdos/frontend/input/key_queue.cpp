#include "frontend/input/key_queue.h"

#include "frontend/input/input_feed.h"

namespace hostdos::frontend {

bool QueueWindowKey(SessionState& session, KeyCode key) {
  // A 0 in the queue starts an extended key: a lone 0 goes as the DOS code of Ctrl+2, a 0 and 3.
  if (key.length == 1 && key.bytes[0] == 0) key = KeyCode::Extended(3);
  Keyboard& keyboard = session.keyboard;
  return AppendWholeKey(keyboard.windowKeys, keyboard.windowTail, keyboard.windowHead, key);
}

}  // namespace hostdos::frontend
