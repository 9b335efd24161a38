// The system-call sweeps: a launch cycle whose session is traced at every file-changing call under
// its drive folders (COPY's normal batching on), and at one point after another either cut off by a
// power cut (the disk left as one of the power-cut models says) or given one failing call. Each time
// the user then starts ZANTOLIX.BAT twice, and every stored file is checked as the kill sweep checks
// them.
#pragma once

#include <string>
#include <vector>

#include "kill_sweep.h"
#include "power_cut_journal.h"
#include "traced_run.h"

namespace cycle {

struct CallSweep {
  std::string name;
  bool powerCut = true;
  syscall_trace::PowerCutModel model = syscall_trace::PowerCutModel::DataDropped;
  int failErrno = 0;  // without a power cut: the errno of the failing call
};

// Power cuts under both models, then one failing call with ENOSPC, EIO, EACCES and EROFS.
const std::vector<CallSweep>& CallSweeps();

struct CallSweepFigures {
  long points = 0;                       // points of the uncut cycle
  long tried = 0;                        // points tried
  long losses = 0;                       // files lost, changed, doubled or left out of place after the two starts
  long lossPoints = 0;                   // points that left such a file
  long unusable = 0;                     // installations whose second start played no game
  long silent = 0;                       // failing calls that did harm, yet the run ended with status 0 and no message
  std::vector<std::string> faults;       // "point N (call): fault"
  std::vector<std::string> uncutFaults;  // what uncut cycles leave out of place already
};

// One run of the scenario's cycle, traced and cut or failed as `plan` says.
syscall_trace::TraceOutcome RunTracedCycle(const DemoCopy& demo, const KillScenario& scenario,
                                           const syscall_trace::TracePlan& plan,
                                           syscall_trace::FileCallWatcher* watcher = nullptr);

// Tries every `stride`-th point that the method applies to (a failing call only where that call can
// return that errno), on `threads` threads at once.
CallSweepFigures SweepCalls(const KillScenario& scenario, const CallSweep& sweep, long stride, int threads = 1);

}  // namespace cycle
