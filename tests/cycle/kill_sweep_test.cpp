// Launch cycles cut off at their file changes, each followed by the user's next start. A short sweep
// (every few kill points) runs with the tests; ZANTOLIX_SOAK=1 (`make soak`) tries every point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "kill_scenarios.h"
#include "kill_sweep.h"

namespace cycle {

void PrintTo(const KillScenario& scenario, std::ostream* out) { *out << scenario.name; }

namespace {

long Stride(long quick) {
  const char* soak = std::getenv("ZANTOLIX_SOAK");
  return soak && *soak && std::string(soak) != "0" ? 1 : quick;
}

class KillSweep : public testing::TestWithParam<KillScenario> {};

TEST_P(KillSweep, NothingIsLostAndTheNextStartPlays) {
  SweepFigures figures = SweepKills(GetParam(), Stride(9));
  std::cout << "[kill sweep] " << GetParam().name << ": " << figures.points << " file changes, " << figures.tried
            << " kill points tried, " << figures.losses << " losses, " << figures.unusable
            << " installations left unusable\n";
  for (const std::string& fault : figures.uncutFaults) ADD_FAILURE() << "without a kill: " << fault;
  for (const std::string& fault : figures.faults) ADD_FAILURE() << fault;
  EXPECT_GT(figures.tried, 0);
}

INSTANTIATE_TEST_SUITE_P(Cycles, KillSweep, testing::ValuesIn(KillScenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace cycle
