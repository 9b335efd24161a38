// Launch cycles traced at the system-call level, cut off by a power cut at their file-changing calls
// or given one failing call there, each followed by two starts of the user. A short sweep (every few
// points) runs with the tests; ZANTOLIX_SOAK=1 (`make soak`) tries every point of every scenario with
// every method, on ZANTOLIX_SWEEP_THREADS threads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>

#include "call_sweep.h"
#include "kill_scenarios.h"
#include "traced_run.h"

namespace cycle {

struct CallSweepCase {
  KillScenario scenario;
  CallSweep sweep;
};

void PrintTo(const CallSweepCase& c, std::ostream* out) { *out << c.scenario.name << " " << c.sweep.name; }

namespace {

bool Soak() {
  const char* soak = std::getenv("ZANTOLIX_SOAK");
  return soak && *soak && std::string(soak) != "0";
}

int Threads() {
  const char* threads = std::getenv("ZANTOLIX_SWEEP_THREADS");
  return threads && std::atoi(threads) > 0 ? std::atoi(threads) : 1;
}

// Every how many points the tests try. The sanitizers' programs are slower: fewer points there.
long QuickStride() {
#if defined(__SANITIZE_ADDRESS__)
  return 60;
#else
  return 15;
#endif
}

// Scenarios and methods that still lose data or say nothing, with the fault behind them: they run
// in the soak only, until the fault is mended. None at present.
const std::map<std::string, std::string>& KnownFaults() {
  static const std::map<std::string, std::string> known;
  return known;
}

std::vector<CallSweepCase> Cases() {
  std::vector<CallSweepCase> cases;
  for (const CallSweep& sweep : CallSweeps())
    for (const KillScenario& scenario : KillScenarios()) cases.push_back({scenario, sweep});
  return cases;
}

// The figures of every method over the scenarios this run swept, printed at its end.
struct Totals : testing::Environment {
  std::map<std::string, CallSweepFigures> byMethod;
  void TearDown() override {
    for (const auto& [method, figures] : byMethod)
      std::cout << "[call sweep totals] " << method << ": " << figures.tried << " points tried, " << figures.lossPoints
                << " with data lost or wrong (" << figures.losses << " files), " << figures.unusable
                << " unusable after 2 starts, " << figures.silent << " silent failures\n";
  }
};
Totals* const totals = static_cast<Totals*>(testing::AddGlobalTestEnvironment(new Totals));

class CallSweeps : public testing::TestWithParam<CallSweepCase> {};

TEST_P(CallSweeps, NothingIsLostNothingFailsSilentlyAndTheSecondStartPlays) {
  const CallSweepCase& c = GetParam();
  std::string why;
  if (!syscall_trace::TracingWorks(why)) GTEST_SKIP() << "no tracing here: " << why;
  std::string name = c.scenario.name + "_" + c.sweep.name;
  auto known = KnownFaults().find(name);
  if (!Soak() && known != KnownFaults().end()) GTEST_SKIP() << "known fault, in the soak only: " << known->second;
  CallSweepFigures figures = SweepCalls(c.scenario, c.sweep, Soak() ? 1 : QuickStride(), Threads());
  std::cout << "[call sweep] " << name << ": " << figures.points << " points, " << figures.tried << " tried, "
            << figures.lossPoints << " with losses (" << figures.losses << " files), " << figures.unusable
            << " installations left unusable, " << figures.silent << " silent failures\n";
  CallSweepFigures& total = totals->byMethod[c.sweep.name];
  total.tried += figures.tried;
  total.losses += figures.losses;
  total.lossPoints += figures.lossPoints;
  total.unusable += figures.unusable;
  total.silent += figures.silent;
  for (const std::string& fault : figures.uncutFaults) ADD_FAILURE() << "without a cut: " << fault;
  for (const std::string& fault : figures.faults) ADD_FAILURE() << fault;
  EXPECT_GT(figures.tried, 0);
}

INSTANTIATE_TEST_SUITE_P(Cycles, CallSweeps, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.scenario.name + "_" + info.param.sweep.name; });

}  // namespace
}  // namespace cycle
