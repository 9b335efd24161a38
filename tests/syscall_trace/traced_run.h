// Runs a program and all its descendants under ptrace with the file-call filter, and numbers every
// file-changing call under the watched folders: a point. At a chosen point the whole program tree can
// be killed before the call runs (a power cut), or that one call made to fail with an errno.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_calls.h"

namespace syscall_trace {

namespace fs = std::filesystem;

// Told about the points as they come.
class FileCallWatcher {
 public:
  virtual ~FileCallWatcher() = default;
  // At the entry of a point's call, before it runs; true asks for Returned once it has.
  virtual bool Entered(const FileCall& call) = 0;
  virtual void Returned(const FileCall& call, long result) = 0;
};

struct TracePlan {
  long cutAt = 0;   // the tree is killed right before this point (counted from 1); 0: never
  long failAt = 0;  // this point's call does not run and returns -failErrno
  int failErrno = 0;
};

struct TracedPoint {
  std::string what;  // FileCall::Describe()
  CallKind kind;
  std::string program;  // the file name of the program that made the call
};

struct TraceOutcome {
  int status = -1;                  // the program's exit status, 128 + signal when killed
  bool cut = false;                 // killed at plan.cutAt
  bool failed = false;              // the failing call was reached
  std::vector<TracedPoint> points;  // every point reached, in order
  std::string out, err;             // the program's standard output and error
  std::string trouble;              // what went wrong with the tracing itself, if anything
};

struct TracedProgram {
  fs::path program;
  std::vector<std::string> args;
  std::vector<std::string> environment;  // NAME=VALUE added to this process's
  fs::path outputFolder;                 // gets the output files while the program runs
  int timeoutSeconds = 120;
};

// `watched`: the folders whose files count (paths below them); a commit of their whole file system
// (syncfs, sync) counts too.
TraceOutcome RunTraced(const TracedProgram& run, const std::vector<fs::path>& watched, const TracePlan& plan,
                       FileCallWatcher* watcher = nullptr);

// Whether the kernel lets this process trace a child with a seccomp filter.
bool TracingWorks(std::string& why);

}  // namespace syscall_trace
