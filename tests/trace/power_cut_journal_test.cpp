// The tracer and the power-cut model on small shell runs in a temporary folder: which calls are
// points, what a cut at a point leaves on the disk under each model, and a failing call.
#include <gtest/gtest.h>

#include "power_cut_journal.h"
#include "support/session_fixture.h"
#include "traced_run.h"

namespace syscall_trace {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;

class TracedShell : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!TracingWorks(why)) GTEST_SKIP() << "no tracing here: " << why;
    fs::create_directories(root_.path() / "outside");
    Reset();
  }
  void Reset() {
    fs::remove_all(watched());
    fs::create_directories(watched());
    WriteFile(watched() / "kept", "old");
  }
  fs::path watched() const { return root_.path() / "w"; }
  TraceOutcome Run(const std::string& script, const TracePlan& plan = {}, FileCallWatcher* watcher = nullptr) {
    TracedProgram run{"/bin/sh", {"-c", script}, {}, root_.path(), 30};
    std::string cd = "cd '" + watched().string() + "' && ";
    run.args[1] = cd + script;
    return RunTraced(run, {watched()}, plan, watcher);
  }
  // The files of the watched folder after a cut at the last point (the script's ": > end") under
  // `model`, as "name=content" words, "end" left out.
  std::string CutAtEnd(const std::string& script, PowerCutModel model) {
    Reset();
    long points = static_cast<long>(Run(script + "; : > end").points.size());
    Reset();
    PowerCutJournal journal({watched()}, root_.path() / "stash");
    TracePlan plan;
    plan.cutAt = points;
    TraceOutcome outcome = Run(script + "; : > end", plan, &journal);
    EXPECT_TRUE(outcome.cut) << script;
    for (const std::string& trouble : journal.ApplyPowerCut(model)) ADD_FAILURE() << trouble;
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(watched()))
      if (entry.is_regular_file() && entry.path().filename() != "end")
        files[fs::relative(entry.path(), watched()).string()] = ReadFile(entry.path());
    std::string text;
    for (const auto& [name, content] : files) text += (text.empty() ? "" : " ") + name + "=" + content;
    return text;
  }
  test_support::TempDir root_;
};

TEST_F(TracedShell, EveryChangeUnderTheWatchedFolderOfEveryProcessIsAPoint) {
  TraceOutcome outcome = Run("printf a > f; printf b > ../outside/g; cat f > /dev/null; mv f h; rm kept; sync .");
  ASSERT_TRUE(outcome.trouble.empty()) << outcome.trouble;
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  std::vector<std::string> calls;
  for (const TracedPoint& point : outcome.points) calls.push_back(point.what.substr(0, point.what.find(' ')));
  std::string w = fs::weakly_canonical(watched()).string();
  ASSERT_GE(outcome.points.size(), 5u);
  EXPECT_EQ(outcome.points[0].what, "openat " + w + "/f");
  EXPECT_EQ(outcome.points[1].what, "write " + w + "/f");
  for (const TracedPoint& point : outcome.points) EXPECT_EQ(point.what.find("outside"), std::string::npos);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "renameat2"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "unlinkat"), calls.end());
  EXPECT_EQ(calls.back(), "fsync");
}

TEST_F(TracedShell, ACutKillsTheWholeTreeBeforeThatCall) {
  TracePlan plan;
  plan.cutAt = 2;  // the open of b, in a child process
  TraceOutcome outcome = Run(": > a; sh -c ': > b'; : > c", plan);
  EXPECT_TRUE(outcome.cut);
  EXPECT_EQ(outcome.status, 128 + SIGKILL);
  EXPECT_TRUE(fs::exists(watched() / "a"));
  EXPECT_FALSE(fs::exists(watched() / "b"));
  EXPECT_FALSE(fs::exists(watched() / "c"));
}

TEST_F(TracedShell, APowerCutLeavesOnlyWhatWasCommitted) {
  struct Case {
    std::string script;
    std::string dataDropped;  // the folder then
    std::string namesUndone;
  };
  const Case cases[] = {
      {"printf new > kept", "kept=old", "kept=old"},
      {"printf new > kept; sync kept", "kept=new", "kept=new"},
      {"printf made > fresh; mv fresh named", "kept=old named=", "kept=old"},
      {"printf made > fresh; sync fresh; mv fresh named", "kept=old named=made", "kept=old"},
      {"printf made > fresh; sync fresh .; mv fresh named", "kept=old named=made", "fresh=made kept=old"},
      {"printf made > fresh; sync fresh; mv fresh named; sync .", "kept=old named=made", "kept=old named=made"},
      {"rm kept", "", "kept=old"},
      {"printf made > fresh; sync -f fresh; mv fresh kept", "kept=made", "fresh=made kept=old"},
      {"mkdir sub; printf x > sub/f; mv kept sub/", "sub/f= sub/kept=old", "kept=old"},
      {"mkdir sub; printf x > sub/f; sync -f sub/f; mv kept sub/", "sub/f=x sub/kept=old", "kept=old sub/f=x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutAtEnd(c.script, PowerCutModel::DataDropped), c.dataDropped) << c.script;
    EXPECT_EQ(CutAtEnd(c.script, PowerCutModel::NamesUndone), c.namesUndone) << c.script;
  }
}

TEST_F(TracedShell, AFailingCallReturnsItsErrorAndDoesNotRun) {
  TracePlan plan;
  plan.failAt = 1;
  plan.failErrno = ENOSPC;
  TraceOutcome outcome = Run("printf x > f || echo refused; printf y > g", plan);
  EXPECT_TRUE(outcome.failed);
  EXPECT_NE(outcome.err.find("No space left on device"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.out, "refused\n");
  EXPECT_FALSE(fs::exists(watched() / "f"));
  EXPECT_EQ(ReadFile(watched() / "g"), "y");
}

}  // namespace
}  // namespace syscall_trace
