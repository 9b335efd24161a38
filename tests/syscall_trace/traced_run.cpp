#include "traced_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "call_decoding.h"
#include "seccomp_filter.h"

extern char** environ;

namespace syscall_trace {

namespace {

constexpr long kChangingOpen = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | (O_TMPFILE & ~O_DIRECTORY);

struct Watched {
  std::vector<std::string> roots;
  dev_t device = 0;  // of the first root: a syncfs there commits them
};

bool Counts(const FileCall& call, const Watched& watched) {
  auto below = [&](const std::string& path) {
    for (const std::string& root : watched.roots)
      if (!path.empty() && Below(path, root)) return true;
    return false;
  };
  switch (call.kind) {
    case CallKind::OpenForWriting: return (call.flags & kChangingOpen) && below(call.path);
    case CallKind::CommitAll: {
      if (call.fd < 0) return true;  // sync
      struct stat info;
      std::string link = "/proc/" + std::to_string(call.tid) + "/fd/" + std::to_string(call.fd);
      return stat(link.c_str(), &info) == 0 && info.st_dev == watched.device;
    }
    case CallKind::Rename: return below(call.path) || below(call.oldPath);
    default: return below(call.path);
  }
}

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Ends the traced tree when it runs for too long.
class Watchdog {
 public:
  Watchdog(pid_t root, int seconds)
      : thread_([this, root, seconds] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
            fired_ = true;
            kill(root, SIGKILL);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    thread_.join();
  }
  bool fired() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};

}  // namespace

TraceOutcome RunTraced(const TracedProgram& run, const std::vector<fs::path>& watchedFolders, const TracePlan& plan,
                       FileCallWatcher* watcher) {
  TraceOutcome outcome;
  Watched watched;
  for (const fs::path& folder : watchedFolders) watched.roots.push_back(fs::weakly_canonical(folder).string());
  struct stat rootInfo;
  if (!watched.roots.empty() && stat(watched.roots.front().c_str(), &rootInfo) == 0) watched.device = rootInfo.st_dev;

  // Everything the child needs is made before the fork: it only makes system calls.
  std::string program = run.program.string();
  std::vector<std::string> arguments = {program};
  arguments.insert(arguments.end(), run.args.begin(), run.args.end());
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    size_t equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const std::string& entry : run.environment) {
    size_t equals = entry.find('=');
    if (equals == std::string::npos) variables.erase(entry);
    else variables[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  variables.erase("HOSTDOS_SESSION");
  std::vector<std::string> environment;
  for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<sock_filter> filter = FileCallFilter();
  sock_fprog filterProgram{static_cast<unsigned short>(filter.size()), filter.data()};
  fs::path outFile = run.outputFolder / "traced.out";
  fs::path errFile = run.outputFolder / "traced.err";
  int outFd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int errFd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (outFd < 0 || errFd < 0 || nullFd < 0) {
    outcome.trouble = "cannot make the output files in " + run.outputFolder.string();
    return outcome;
  }

  pid_t child = fork();
  if (child == 0) {
    dup2(nullFd, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    close_range(3, ~0U, 0);
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(126);
    raise(SIGSTOP);
    if (!InstallFilter(filterProgram)) _exit(125);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(outFd);
  close(errFd);
  close(nullFd);
  if (child < 0) {
    outcome.trouble = "fork failed";
    return outcome;
  }
  int status = 0;
  if (waitpid(child, &status, __WALL) != child || !WIFSTOPPED(status)) {
    outcome.trouble = "the child did not stop for the tracer";
    return outcome;
  }
  long options = PTRACE_O_EXITKILL | PTRACE_O_TRACESECCOMP | PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK |
                 PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC | PTRACE_O_TRACESYSGOOD;
  if (ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(options)) != 0) {
    outcome.trouble = std::string("PTRACE_SETOPTIONS: ") + strerror(errno);
    kill(child, SIGKILL);
    waitpid(child, &status, __WALL);
    return outcome;
  }
  ptrace(PTRACE_CONT, child, nullptr, nullptr);

  Watchdog watchdog(child, run.timeoutSeconds);
  std::set<pid_t> live = {child};      // every thread seen and not gone
  std::set<pid_t> started = {child};   // threads past their first stop
  std::map<pid_t, FileCall> awaiting;  // calls whose return the watcher wants, by thread
  bool killing = false;
  auto resume = [](pid_t tid, int signal = 0) {
    ptrace(PTRACE_CONT, tid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
  };
  for (;;) {
    pid_t tid = waitpid(-1, &status, __WALL | __WNOTHREAD);
    if (tid < 0) {
      if (errno == EINTR) continue;
      break;  // ECHILD: the whole tree is gone
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      live.erase(tid);
      awaiting.erase(tid);
      if (tid == child) outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      continue;
    }
    if (!WIFSTOPPED(status)) continue;
    live.insert(tid);
    if (killing) {
      kill(tid, SIGKILL);
      resume(tid);
      continue;
    }
    int signal = WSTOPSIG(status);
    int event = status >> 16;
    if (!started.count(tid)) {
      started.insert(tid);
      if (signal == SIGSTOP && event == 0) {  // a new thread's or process's first stop
        resume(tid);
        continue;
      }
    }
    if (event == PTRACE_EVENT_FORK || event == PTRACE_EVENT_VFORK || event == PTRACE_EVENT_CLONE) {
      unsigned long born = 0;
      ptrace(PTRACE_GETEVENTMSG, tid, nullptr, &born);
      live.insert(static_cast<pid_t>(born));
      resume(tid);
      continue;
    }
    if (event == PTRACE_EVENT_EXEC) {
      resume(tid);
      continue;
    }
    if (signal == (SIGTRAP | 0x80)) {  // the return of a call the watcher waits for
      user_regs_struct regs;
      auto found = awaiting.find(tid);
      if (found != awaiting.end() && ptrace(PTRACE_GETREGS, tid, nullptr, &regs) == 0 && watcher)
        watcher->Returned(found->second, static_cast<long>(regs.rax));
      if (found != awaiting.end()) awaiting.erase(found);
      resume(tid);
      continue;
    }
    if (event == PTRACE_EVENT_SECCOMP) {
      user_regs_struct regs;
      if (ptrace(PTRACE_GETREGS, tid, nullptr, &regs) != 0) continue;
      const CallShape* shape = FileCallFor(static_cast<long>(regs.orig_rax));
      FileCall call;
      if (!shape || !DecodeCall(tid, regs, *shape, call) || !Counts(call, watched)) {
        resume(tid);
        continue;
      }
      outcome.points.push_back({call.Describe(), call.kind, ProgramOf(tid)});
      long point = static_cast<long>(outcome.points.size());
      if (point == plan.cutAt) {
        outcome.cut = true;
        killing = true;
        for (pid_t other : live) kill(other, SIGKILL);
        resume(tid);
        continue;
      }
      if (point == plan.failAt) {
        regs.orig_rax = static_cast<unsigned long long>(-1);
        regs.rax = static_cast<unsigned long long>(-static_cast<long>(plan.failErrno));
        ptrace(PTRACE_SETREGS, tid, nullptr, &regs);
        outcome.failed = true;
        resume(tid);
        continue;
      }
      if (watcher && watcher->Entered(call)) {
        awaiting[tid] = call;
        ptrace(PTRACE_SYSCALL, tid, nullptr, nullptr);
      } else {
        resume(tid);
      }
      continue;
    }
    // A signal on its way to the program: it gets it.
    resume(tid, signal == SIGTRAP ? 0 : signal);
  }
  if (watchdog.fired()) outcome.trouble = "timed out after " + std::to_string(run.timeoutSeconds) + " s";
  outcome.out = ReadWhole(outFile);
  outcome.err = ReadWhole(errFile);
  return outcome;
}

bool TracingWorks(std::string& why) {
  std::string folder = (fs::temp_directory_path() / "trace-check-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    why = "no temporary folder";
    return false;
  }
  TracedProgram run{"/bin/true", {}, {}, folder, 10};
  TraceOutcome outcome = RunTraced(run, {}, {});
  std::error_code error;
  fs::remove_all(folder, error);
  if (!outcome.trouble.empty() || outcome.status != 0) {
    why = outcome.trouble.empty() ? "a traced /bin/true ended with " + std::to_string(outcome.status) : outcome.trouble;
    return false;
  }
  return true;
}

}  // namespace syscall_trace
