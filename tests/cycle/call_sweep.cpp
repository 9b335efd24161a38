/*
 * Runs a scenario's launch cycle once undisturbed, then repeats it in fresh copies with one
 * disturbance each, and adds up the damage that remains. SweepCalls fills a Reference from the
 * undisturbed run, picks the point numbers to try and shares them out among threads. For each
 * number TryPoint makes one disturbed run and two plain starts, then subtracts the faults that the
 * Reference already shows. The Reference is complete before the first thread starts and is only
 * read from then on. Point numbers count from 1, so point N is element N - 1 of a points vector.
 */
#include "call_sweep.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "traced_run.h"

namespace cycle {

namespace {

using syscall_trace::CallKind;
using syscall_trace::PowerCutModel;
using syscall_trace::TraceOutcome;
using syscall_trace::TracePlan;
using test_support::ReadFile;

// Whether a call of this kind can return this errno on a real system.
bool CanFail(CallKind kind, int error) {
  switch (kind) {
    case CallKind::OpenForWriting:
    case CallKind::MakeName:
    case CallKind::MakeFolder:
    case CallKind::Link:
    case CallKind::Rename:
    case CallKind::Attributes: return true;
    // Removing needs no new room, so ENOSPC is ruled out here while EIO, EACCES and EROFS stay
    // possible.
    case CallKind::Unlink:
    case CallKind::RemoveFolder:
    case CallKind::TruncatePath: return error != ENOSPC;
    // Permissions and read-only mounts are checked when the file is opened, so EACCES and EROFS do
    // not belong to these calls.
    case CallKind::WriteData:
    case CallKind::Commit:
    case CallKind::CommitAll: return error == ENOSPC || error == EIO;
    case CallKind::Writeback: return error == EIO;
  }
  return false;
}

// The stand-in game's own calls fail only in a power cut: what it makes of a failing call is the
// game's business, not the launcher's.
bool FailsHere(const syscall_trace::TracedPoint& point, int error) {
  // The comparison is with the bare file name, so the exclusion works only while point.program
  // holds a name without its folder.
  return point.program != test_support::StandInGame().filename().string() && CanFail(point.kind, error);
}

// The traced session sees the same environment as an untraced one; a sanitizer's leak check, which
// would trace the program itself, cannot run under a tracer.
std::vector<std::string> TracedEnvironment() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Options already set are kept in front, and the last setting wins: "verbosity=1" becomes
  // "verbosity=1:detect_leaks=0". An unset or empty variable adds no stray colon.
  return {std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0"};
}

// Matches whole strings and keeps the order. One known entry removes every equal fault: {A, A, B}
// without {A} leaves {B}.
std::vector<std::string> Without(const std::vector<std::string>& faults, const std::vector<std::string>& known) {
  std::vector<std::string> left;
  for (const std::string& fault : faults)
    if (std::find(known.begin(), known.end(), fault) == known.end()) left.push_back(fault);
  return left;
}

// The console lines of a run, trailing blanks left out.
std::set<std::string> LineSet(const std::string& out) {
  std::set<std::string> lines;
  for (std::string line : Lines(out)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) lines.insert(line);
  }
  return lines;
}

// Whether the run said something an uncut run does not say.
bool SaysMore(const std::string& out, const std::set<std::string>& uncutLines) {
  // Lines are compared whole, so a line that differs in one character counts as new, while a line
  // that is absent does not.
  for (const std::string& line : LineSet(out))
    if (!uncutLines.count(line)) return true;
  return false;
}

// "linkat D:/HH/HHCD/SAVEGAME.001" in place of the drive folders' host paths.
std::string WithDriveLetters(std::string text, const DemoCopy& demo) {
  for (const char* letter : {"c", "d"}) {
    // Resolving the folder first lets it match paths in the text that have their symbolic links
    // resolved.
    std::string folder = fs::weakly_canonical(demo.root() / letter).string();
    std::string drive = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(*letter)))) + ":";
    // The search resumes behind the inserted drive, two characters on, so replaced text is not
    // scanned again.
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at + drive.size()))
      text.replace(at, folder.size(), drive);
  }
  return text;
}

struct Reference {
  std::vector<syscall_trace::TracedPoint> points;
  std::set<std::string> lines;
  std::string defaultsAfter;
  std::vector<std::string> afterOne;  // faults one uncut cycle leaves
  std::vector<std::string> afterAll;  // and three
};

struct PointResult {
  long losses = 0;
  bool unusable = false;
  bool silent = false;
  std::vector<std::string> faults;
};

// Works in its own DemoCopy, so several threads can run it at once. The inventory is taken after
// prepare, which makes the scenario's own setup part of the expected state.
PointResult TryPoint(const KillScenario& scenario, const CallSweep& sweep, const Reference& reference, long point) {
  PointResult result;
  DemoCopy demo;
  if (scenario.prepare) scenario.prepare(demo);
  Inventory before = TakeInventory(demo);
  // The stash lies beside the drive folders, not inside them, so it stays out of the folders being
  // traced.
  syscall_trace::PowerCutJournal journal({demo.root() / "c", demo.root() / "d"}, demo.root() / "power-cut-stash");
  TracePlan plan;
  if (sweep.powerCut) {
    plan.cutAt = point;
  } else {
    plan.failAt = point;
    plan.failErrno = sweep.failErrno;
  }
  TraceOutcome outcome = RunTracedCycle(demo, scenario, plan, sweep.powerCut ? &journal : nullptr);
  // The run may end early: with 4 recorded points, point 5 has no element to name. That is
  // reported as a fault below, and the remaining checks still run.
  std::string call = outcome.points.size() >= static_cast<size_t>(point)
                         ? WithDriveLetters(outcome.points[point - 1].what, demo)
                         : "not reached";
  std::string where = "point " + std::to_string(point) + " (" + call + "): ";
  if (!outcome.trouble.empty()) result.faults.push_back(where + "tracing: " + outcome.trouble);
  if (outcome.points.size() < static_cast<size_t>(point))
    result.faults.push_back(where + "the run ended after " + std::to_string(outcome.points.size()) +
                            " points with status " + std::to_string(outcome.status) + "\n" + outcome.out + outcome.err);
  if (sweep.powerCut) {
    // The cut has to reach the disk before afterRun and the two starts, or they would work on
    // files that the cut should have taken away.
    for (const std::string& trouble : journal.ApplyPowerCut(sweep.model)) result.faults.push_back(where + trouble);
  }
  if (scenario.afterRun) scenario.afterRun(demo);
  if (!sweep.powerCut) {
    // A failing call that lost or changed a file, or kept the game from running, must be told: a
    // status other than 0, or a message. (A copy left twice or out of place is the next start's to
    // put right, which the check after the two starts holds it to.)
    std::vector<std::string> harm;
    // This must come before the two starts, which may repair the harm. Only one cycle has run so
    // far, hence afterOne and not afterAll.
    for (const std::string& fault :
         Without(CompareInventories(before, TakeInventory(demo), reference.defaultsAfter), reference.afterOne))
      if (fault.rfind("lost ", 0) == 0 || fault.rfind("changed ", 0) == 0) harm.push_back(fault);
    if (GameRuns(demo) == 0) harm.push_back("no game was played");
    if (!harm.empty() && outcome.status == 0 && !SaysMore(outcome.out, reference.lines)) {
      result.silent = true;
      std::string what;
      for (const std::string& line : harm) what += (what.empty() ? "" : "; ") + line;
      result.faults.push_back(where + "the run ended with status 0 and no message: " + what + "\n" +
                              outcome.out.substr(0, 600));
    }
  }
  // The user starts again, twice; a game that was about to run when the power went runs now.
  fs::remove(demo.D("CRASH.NOW"));
  RunResult first = demo.Run("zantolix.bat", scenario.options, scenario.script);
  if (scenario.afterRun) scenario.afterRun(demo);
  // Counted after the first start, so the second has to add a game of its own. If the count is 1
  // here and still 1 afterwards, the installation is unusable even with status 0.
  size_t games = GameRuns(demo);
  RunResult second = demo.Run("zantolix.bat", scenario.options, scenario.script);
  if (scenario.afterRun) scenario.afterRun(demo);
  if (second.status != 0 || GameRuns(demo) <= games) {
    result.unusable = true;
    result.faults.push_back(where + "the second start played no game (status " + std::to_string(second.status) + ")\n" +
                            first.out.substr(0, 600) + "\n" + second.out.substr(0, 600));
  }
  // The disturbed run and two starts make three cycles, the same number that afterAll was measured
  // over.
  for (const std::string& fault :
       Without(CompareInventories(before, TakeInventory(demo), reference.defaultsAfter), reference.afterAll)) {
    ++result.losses;
    result.faults.push_back(where + fault);
  }
  return result;
}

}  // namespace

TraceOutcome RunTracedCycle(const DemoCopy& demo, const KillScenario& scenario, const TracePlan& plan,
                            syscall_trace::FileCallWatcher* watcher) {
  syscall_trace::TracedProgram run{test_support::BinDir() / "hostdos",
                                   demo.RunArguments("zantolix.bat", scenario.options, scenario.script),
                                   TracedEnvironment(), demo.root(), 120};
  return syscall_trace::RunTraced(run, {demo.root() / "c", demo.root() / "d"}, plan, watcher);
}

// The failing-call rows carry a model only to fill the field; TryPoint reads it for power cuts
// alone.
const std::vector<CallSweep>& CallSweeps() {
  static const std::vector<CallSweep> sweeps = {
      {"PowerCutDataDropped", true, PowerCutModel::DataDropped, 0},
      {"PowerCutNamesUndone", true, PowerCutModel::NamesUndone, 0},
      {"FailingCallENOSPC", false, PowerCutModel::DataDropped, ENOSPC},
      {"FailingCallEIO", false, PowerCutModel::DataDropped, EIO},
      {"FailingCallEACCES", false, PowerCutModel::DataDropped, EACCES},
      {"FailingCallEROFS", false, PowerCutModel::DataDropped, EROFS},
  };
  return sweeps;
}

// The stride must be at least 1, since the selection loop advances by it. With threads at 1 or
// below, all the work is done on the calling thread.
CallSweepFigures SweepCalls(const KillScenario& scenario, const CallSweep& sweep, long stride, int threads) {
  CallSweepFigures figures;
  Reference reference;
  {
    DemoCopy demo;
    if (scenario.prepare) scenario.prepare(demo);
    Inventory before = TakeInventory(demo);
    TraceOutcome uncut = RunTracedCycle(demo, scenario, {}, nullptr);
    if (scenario.afterRun) scenario.afterRun(demo);
    // Without a sound reference nothing can be judged, so the sweep ends here with points and
    // tried still 0.
    if (!uncut.trouble.empty() || uncut.status != 0 || GameRuns(demo) != 1) {
      figures.faults.push_back("the uncut cycle did not play: status " + std::to_string(uncut.status) + " " +
                               uncut.trouble + "\n" + uncut.out);
      return figures;
    }
    reference.points = uncut.points;
    reference.lines = LineSet(uncut.out);
    reference.defaultsAfter = ReadFile(demo.C("ZANTOLIX\\ZANTOLIX.SYS"));
    reference.afterOne = CompareInventories(before, TakeInventory(demo), reference.defaultsAfter);
    // Two more cycles bring the total to three. defaultsAfter and afterOne are taken before this
    // loop because they describe the state after a single cycle.
    for (int run = 0; run < 2; ++run) {
      demo.Run("zantolix.bat", scenario.options, scenario.script);
      if (scenario.afterRun) scenario.afterRun(demo);
    }
    reference.afterAll = CompareInventories(before, TakeInventory(demo), reference.defaultsAfter);
    figures.uncutFaults = reference.afterAll;
  }
  figures.points = static_cast<long>(reference.points.size());
  std::vector<long> points;
  for (long point = 1; point <= figures.points; ++point)
    if (sweep.powerCut || FailsHere(reference.points[point - 1], sweep.failErrno)) points.push_back(point);
  std::vector<long> chosen;
  // The stride counts applicable points, not all points: {2, 5, 6, 9, 12} with stride 2 gives 2, 6
  // and 12.
  for (size_t i = 0; i < points.size(); i += static_cast<size_t>(stride)) chosen.push_back(points[i]);
  // Sized up front so that each worker writes only its own element without a lock, and faults come
  // out in point order whichever thread finishes first.
  std::vector<PointResult> results(chosen.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // fetch_add gives each index to one worker; an index past the end stops that worker.
    for (size_t i; (i = next.fetch_add(1)) < chosen.size();)
      results[i] = TryPoint(scenario, sweep, reference, chosen[i]);
  };
  std::vector<std::thread> workers;
  // Starts at 1 because the calling thread works too: threads = 4 creates three.
  for (int t = 1; t < threads; ++t) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
  for (PointResult& result : results) {
    ++figures.tried;
    figures.losses += result.losses;
    // Adds 0 or 1: a point with 3 losses raises losses by 3 but lossPoints by 1.
    figures.lossPoints += result.losses > 0;
    figures.unusable += result.unusable;
    figures.silent += result.silent;
    for (std::string& fault : result.faults) figures.faults.push_back(std::move(fault));
  }
  return figures;
}

}  // namespace cycle
