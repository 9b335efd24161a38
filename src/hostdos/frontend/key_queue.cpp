#include "frontend/key_queue.h"

#include "frontend/input_feed.h"

namespace hostdos::frontend {

bool ProgramWaitsForRetrace(const SessionState& session) {
  uint32_t requested = session.retrace.requested.load(std::memory_order_acquire);
  return static_cast<int32_t>(requested - session.retrace.frames.load(std::memory_order_acquire)) > 0;
}

void KeyQueue::Add(KeyCode key) {
  if (count_ == kCapacity) return;
  keys_[(first_ + count_) % kCapacity] = key;
  ++count_;
}

void KeyQueue::Deliver(SessionState& session) {
  if (count_ == 0) {
    heldFrames_ = 0;
    return;
  }
  if (!ProgramWaitsForRetrace(session) && ++heldFrames_ < kLongestHold) return;
  heldFrames_ = 0;
  while (count_ > 0 && PushKey(session, keys_[first_])) {
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }
}

}  // namespace hostdos::frontend
