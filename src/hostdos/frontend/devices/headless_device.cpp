#include "frontend/devices/headless_device.h"

#include <algorithm>

#include "video/window_clock.h"

namespace hostdos::frontend {

namespace {

// How long a wait lasts at most: the loop looks at the program this often when it waits for nothing.
constexpr int64_t kPollNanoseconds = 20000000LL;

}  // namespace

void HeadlessDevice::Wait(int64_t until) {
  int64_t wait = std::clamp<int64_t>(until - video::MonotonicNow(), 0, kPollNanoseconds);
  RetraceRequested(session_, static_cast<int>((wait + 999999) / 1000000));
}

}  // namespace hostdos::frontend
