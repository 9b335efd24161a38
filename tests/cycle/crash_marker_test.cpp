// A crash marker that cannot be deleted at the end of a repair (one failing call, from the tracer):
// the user is told why no game follows, and the next start repairs again and plays.
#include <gtest/gtest.h>

#include <cerrno>

#include "call_sweep.h"
#include "kill_scenarios.h"

namespace cycle {
namespace {

TEST(CrashMarker, ARepairThatCannotDeleteItSaysSoAndTheNextStartPlays) {
  std::string why;
  if (!syscall_trace::TracingWorks(why)) GTEST_SKIP() << "no tracing here: " << why;
  const KillScenario* repair = nullptr;
  for (const KillScenario& scenario : KillScenarios())
    if (scenario.name == "RepairAfterACrash") repair = &scenario;
  ASSERT_NE(repair, nullptr);
  syscall_trace::TracePlan plan;
  plan.failErrno = EACCES;
  {
    DemoCopy probe;
    repair->prepare(probe);
    syscall_trace::TraceOutcome uncut = RunTracedCycle(probe, *repair, {});
    for (size_t i = 0; i < uncut.points.size() && !plan.failAt; ++i) {
      const std::string& what = uncut.points[i].what;
      if (what.rfind("unlinkat ", 0) == 0 && what.size() > 12 && what.substr(what.size() - 12) == "/HHCRASH.HHX")
        plan.failAt = static_cast<long>(i) + 1;
    }
  }
  ASSERT_GT(plan.failAt, 0);
  DemoCopy demo;
  repair->prepare(demo);
  syscall_trace::TraceOutcome run = RunTracedCycle(demo, *repair, plan);
  EXPECT_TRUE(run.failed);
  EXPECT_TRUE(HasLinesInARow(run.out, {"Everything is back, but the crash marker HHCRASH.HHX could not be deleted",
                                       "(a read-only disk or file?). The next start of ZANTOLIX.BAT repairs again."}))
      << run.out;
  EXPECT_EQ(GameRuns(demo), 0u);
  EXPECT_TRUE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
  RunResult next = demo.Run("zantolix.bat", repair->options, repair->script);
  EXPECT_EQ(next.status, 0) << next.out;
  EXPECT_EQ(GameRuns(demo), 1u) << next.out;
}

}  // namespace
}  // namespace cycle
