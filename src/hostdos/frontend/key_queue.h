// The window's keys on their way to the keyboard buffer. A program reads a key with two polls in one
// pass (a 0 and then the scan code of an extended key), so a key that landed between them would be
// split over two passes: its scan code read as a letter. The window therefore holds its keys and
// hands them over only while the program waits for the retrace, before the retrace wakes it, as the
// input script's keys are; every pass then finds each key whole or not at all.
#pragma once

#include <cstdint>

#include "frontend/key_codes.h"
#include "session/session_state.h"

namespace hostdos::frontend {

// Whether the program of the session sleeps until the next retrace starts.
bool ProgramWaitsForRetrace(const SessionState& session);

class KeyQueue {
 public:
  // Keeps the key for the next hand-over; a key beyond the queue's room is dropped whole, as a full
  // keyboard buffer drops it.
  void Add(KeyCode key);
  // Moves the held keys, oldest first, into the keyboard buffer as far as they fit whole. With a
  // program that has not waited for a retrace for a while (one that never does, or a long piece of
  // work) they go all the same, so that no key is held for ever.
  void Deliver(SessionState& session);
  bool Empty() const { return count_ == 0; }

 private:
  static constexpr uint32_t kCapacity = 256;
  // Retraces a key may wait for a program that does not wait for the retrace.
  static constexpr uint32_t kLongestHold = 35;
  KeyCode keys_[kCapacity];
  uint32_t first_ = 0;
  uint32_t count_ = 0;
  uint32_t heldFrames_ = 0;
};

}  // namespace hostdos::frontend
