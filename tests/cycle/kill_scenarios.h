// The launch cycles that the kill sweep and the system-call sweeps cut off: the user's choices, the
// settings and files before each, and what the user does after each run.
#pragma once

#include <vector>

#include "kill_sweep.h"

namespace cycle {

const std::vector<KillScenario>& KillScenarios();

}  // namespace cycle
