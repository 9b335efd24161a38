#include "dos/dos_exec.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "console/console.h"
#include "dos/dos_emulator.h"
#include "dos/dos_errors.h"
#include "dos/dos_name_index.h"
#include "dos/dos_names.h"
#include "dos/dos_paths.h"
#include "dos/location_host.h"
#include "dos/trusted_programs.h"
#include "session/session.h"
#include "session/session_environment.h"
#include "text/dos_path.h"

namespace hostdos::dos {

namespace {

enum class ProgramKind { Host, Script, Dos, Batch, Invalid, Untrusted };

ProgramKind Classify(const Location& program) {
  std::string name = UpperName(program.name);
  size_t dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  if (extension == "BAT") return ProgramKind::Batch;
  Fd file;
  if (OpenLocation(program, O_RDONLY | O_NOCTTY, file) != 0) return ProgramKind::Invalid;
  unsigned char head[4] = {};
  ssize_t n = read(file.Get(), head, sizeof head);
  struct stat info;
  bool runnable = fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
  if (n >= 4 && head[0] == 0x7f && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') return ProgramKind::Host;
  if (n >= 2 && head[0] == '#' && head[1] == '!' && runnable) return ProgramKind::Script;
  if (n >= 2 && ((head[0] == 'M' && head[1] == 'Z') || (head[0] == 'Z' && head[1] == 'M'))) return ProgramKind::Dos;
  if (extension == "COM" || extension == "EXE") return ProgramKind::Dos;
  return ProgramKind::Invalid;
}

// What runs for a program file: the installed launcher for a ZANTOLIX.EXE (its host path goes to
// `installed`), a host executable only when the session trusts it (else refused, and said so when
// `report`), anything else as Classify finds it.
ProgramKind Admit(const Location& program, std::string& installed, bool report = true) {
  installed = InstalledLauncherFor(program);
  if (!installed.empty()) return ProgramKind::Host;
  ProgramKind kind = Classify(program);
  if ((kind == ProgramKind::Host || kind == ProgramKind::Script) && !TrustedHostProgram(program)) {
    if (report) ReportUntrusted(program);
    return ProgramKind::Untrusted;
  }
  return kind;
}

// What a host program is started with, all of it made ready before the start: the child that
// becomes the program shares this process's memory until its exec, so it only makes system calls on
// what is here and writes nothing else.
struct HostStart {
  Fd workDir, executable;
  std::string dosName;
  std::vector<std::string> words;
  std::vector<char*> argv;
  std::vector<std::string> environment;
  std::vector<char*> envp;
  size_t ownerEntry = 0;  // the HOSTDOS_TAIL_PID entry, whose digits the program's process writes
  rlimit stack{};
  bool setStack = false;
  bool script = false;
  bool ownGroup = false;
  ExecRedirect redirect;
  int error = 0;  // the errno of a failed start, as the child leaves it
};

constexpr std::string_view kOwnerPrefix = "HOSTDOS_TAIL_PID=";
constexpr size_t kPidDigits = 20;

// The program's environment: what of `environment` a host program gets (the plumbing, the DOS
// environment within it), its tail and, for a script, which runs host tools, the host's PATH (and the
// DOS one as DOSPATH). The tail's owner is filled in by the program's process.
void PrepareEnvironment(const std::vector<std::string>& environment, std::string_view tail, HostStart& start) {
  std::vector<std::string> base = HostProgramEnvironment(environment);
  SetVariable(base, kTailVariable, tail);
  if (start.script) {
    if (const char* dosPath = FindDosVariable(base, "PATH")) SetVariable(base, "DOSPATH", std::string(dosPath));
    if (const char* hostPath = FindVariable(base, "HOSTDOS_HOST_PATH"))
      SetVariable(base, "PATH", std::string(hostPath));
  }
  SetVariable(base, kTailOwnerVariable, std::string(kPidDigits, '\0'));
  start.environment = std::move(base);
  for (size_t i = 0; i < start.environment.size(); ++i)
    if (start.environment[i].starts_with(kOwnerPrefix)) start.ownerEntry = i;
  for (std::string& entry : start.environment) start.envp.push_back(entry.data());
  start.envp.push_back(nullptr);
}

// `installed`: the host path of the program that runs for it, or "" for the program file itself.
int PrepareHostStart(const Location& program, const std::string& installed, std::string_view tail,
                     const StartOptions& options, bool script, HostStart& start) {
  OpenCurrentDirectory(start.workDir);
  if (!installed.empty()) {
    start.executable = Fd(open(installed.c_str(), O_PATH | O_CLOEXEC));
    if (!start.executable) return errno;
  } else if (int failure = OpenLocation(program, O_PATH, start.executable)) {
    return failure;
  }
  start.dosName = program.DosPath();
  start.words = SplitParameters(tail);
  start.argv.push_back(start.dosName.data());
  for (std::string& word : start.words) start.argv.push_back(word.data());
  start.argv.push_back(nullptr);
  start.script = script;
  start.ownGroup = options.ownGroup;
  start.redirect = options.redirect;
  PrepareEnvironment(options.environment ? *options.environment : ProcessEnvironment(), tail, start);
  // Every program gets the session's stack limit, whatever the one of the program that starts it.
  const SessionState& session = Session();
  if (session.programStackSoft != 0) {
    start.stack = {static_cast<rlim_t>(session.programStackSoft), static_cast<rlim_t>(session.programStackHard)};
    start.setStack = true;
  }
  return 0;
}

// Makes this process the host program: its standard handles, its working folder, its tail's owner,
// its stack limit, then the exec. Only system calls, and writes only to `start`'s tail-owner digits
// and error. Returns (with the errno in start.error) only when the exec failed.
void ExecPrepared(HostStart& start) {
  if (start.redirect.stdinFd >= 0) dup2(start.redirect.stdinFd, 0);
  if (start.redirect.stdoutFd >= 0) dup2(start.redirect.stdoutFd, 1);
  if (!start.workDir || fchdir(start.workDir.Get()) != 0) {
    // Without its folder the program starts in the folder this process runs in.
  }
  char* owner = start.environment[start.ownerEntry].data() + kOwnerPrefix.size();
  std::to_chars(owner, owner + kPidDigits - 1, getpid());
  if (start.setStack) setrlimit(RLIMIT_STACK, &start.stack);
  // A script's interpreter reads it through /dev/fd, so its descriptor must stay open.
  if (start.script) fcntl(start.executable.Get(), F_SETFD, 0);
  execveat(start.executable.Get(), "", start.argv.data(), start.envp.data(), AT_EMPTY_PATH);
  start.error = errno;
  if (start.script) fcntl(start.executable.Get(), F_SETFD, FD_CLOEXEC);
}

// In the program's process, which shares the starter's memory until its exec: tied to the starter,
// with the default signal handling, then the program.
[[noreturn]] void BecomeHostProgram(HostStart& start, pid_t parent, const sigset_t& mask) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);
  if (start.ownGroup) setpgid(0, 0);
  // The starter's signal handlers are not this process's: back to the defaults before the mask opens.
  for (int number = 1; number < NSIG; ++number) {
    struct sigaction action {};
    if (sigaction(number, nullptr, &action) == 0 && action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN) {
      action.sa_handler = SIG_DFL;
      sigaction(number, &action, nullptr);
    }
  }
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  ExecPrepared(start);
  _exit(127);
}

// Starts the prepared program as a child tied to this process. The child shares this process's
// memory and this thread waits until it has exec'd or failed (vfork), which spares copying this
// process's page tables for a process that only execs. Returns its pid, or -1 with the errno in
// start.error (the failed child is waited for).
pid_t StartPrepared(HostStart& start) {
  pid_t parent = getpid();
  sigset_t all, mask;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &mask);
  pid_t child = vfork();
  if (child == 0) BecomeHostProgram(start, parent, mask);
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  if (child < 0) {
    start.error = ENOMEM;  // no process for it: to DOS, not enough memory
    return -1;
  }
  if (start.error != 0) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return -1;
  }
  return child;
}

// A program that a fault ended (not a kill, which is the session's own or the user's doing) leaves
// a line saying so on the console, kept for the user to read.
void ReportCrash(const Location& program, int signal) {
  if (signal == SIGKILL || signal == SIGTERM || signal == SIGINT || signal == SIGHUP) return;
  if (HasSession() && Session().ending.load()) return;
  std::string line = "\r\n" + program.DosPath() + " crashed (" + strsignal(signal) + ")\r\n";
  console::Write(line);
  console::HoldScreen();
}

uint16_t RunHost(const Location& program, const std::string& installed, std::string_view tail, uint8_t& exitCode,
                 const ExecRedirect& redirect, bool hostScript) {
  HostStart start;
  StartOptions options;
  options.redirect = redirect;
  if (int failure = PrepareHostStart(program, installed, tail, options, hostScript, start))
    return LocationError(failure);
  pid_t child = StartPrepared(start);
  if (child < 0) return FromErrno(start.error);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    exitCode = static_cast<uint8_t>(WEXITSTATUS(status));
  } else {
    exitCode = static_cast<uint8_t>(128 + WTERMSIG(status));
    ReportCrash(program, WTERMSIG(status));
  }
  return kOk;
}

// The program to start, and its tail cut to what DOS passes.
uint16_t FindStart(std::string_view program, std::string_view& tail, Location& where) {
  uint16_t error = Resolve(program, where);
  if (error) return error;
  if (where.name.empty() || !where.exists || where.isDirectory) return kFileNotFound;
  if (tail.size() > 126) tail = tail.substr(0, 126);
  return kOk;
}

// A host program's start as StartHostProgram and ExecuteInPlace make it: resolved, classified and
// made ready. Returns kInvalidFormat for a program that is not a host executable, kAccessDenied for
// one that the session does not trust (said on standard error when `report`).
uint16_t PrepareStart(std::string_view program, std::string_view tail, const StartOptions& options, HostStart& start,
                      bool report = true) {
  Location where;
  if (uint16_t error = FindStart(program, tail, where)) return error;
  std::string installed;
  ProgramKind kind = Admit(where, installed, report);
  if (kind == ProgramKind::Untrusted) return kAccessDenied;
  if (kind != ProgramKind::Host && kind != ProgramKind::Script) return kInvalidFormat;
  FlushFolderSyncs();
  return LocationError(PrepareHostStart(where, installed, tail, options, kind == ProgramKind::Script, start));
}

}  // namespace

uint16_t Execute(std::string_view program, std::string_view tail, uint8_t& exitCode, const ExecRedirect& redirect) {
  SessionState& session = Session();
  exitCode = 0;
  if (session.ending.load()) return kGeneralFailure;
  Location where;
  uint16_t error = FindStart(program, tail, where);
  if (error) return error;
  // What this program renamed into place is on the disk before another one runs.
  FlushFolderSyncs();
  std::string installed;
  switch (Admit(where, installed)) {
    case ProgramKind::Host: error = RunHost(where, installed, tail, exitCode, redirect, false); break;
    case ProgramKind::Script: error = RunHost(where, installed, tail, exitCode, redirect, true); break;
    case ProgramKind::Dos: error = RunInEmulator(where, tail, exitCode); break;
    case ProgramKind::Untrusted: return kAccessDenied;
    case ProgramKind::Batch:
    case ProgramKind::Invalid: return kInvalidFormat;
  }
  // The program may have changed any folder.
  NoteProgramRan();
  if (error == kOk) session.lastExitCode = exitCode;
  return error;
}

uint16_t StartHostProgram(std::string_view program, std::string_view tail, const StartOptions& options, pid_t& child) {
  HostStart start;
  if (uint16_t error = PrepareStart(program, tail, options, start)) return error;
  child = StartPrepared(start);
  return child < 0 ? LocationError(start.error) : static_cast<uint16_t>(kOk);
}

uint16_t ExecuteInPlace(std::string_view program, std::string_view tail) {
  if (Session().ending.load()) return kGeneralFailure;
  HostStart start;
  // A refusal is said by the Execute that follows.
  if (uint16_t error = PrepareStart(program, tail, StartOptions{}, start, false)) return error;
  ExecPrepared(start);
  return LocationError(start.error);
}

std::string FindProgram(std::string_view name) {
  if (name.empty()) return std::string();
  auto tryIn = [](const std::string& prefix, std::string_view command) -> std::string {
    std::string base = prefix + std::string(command);
    std::string_view last = dospath::NamePart(command);
    std::vector<std::string> candidates;
    if (last.find('.') != std::string_view::npos) {
      candidates.push_back(base);
    } else {
      for (const char* extension : {".COM", ".EXE", ".BAT"}) candidates.push_back(base + extension);
    }
    for (const std::string& candidate : candidates) {
      Location where;
      if (Resolve(candidate, where) == kOk && where.exists && !where.isDirectory && !where.name.empty())
        return where.DosPath();
    }
    return std::string();
  };
  if (name.find_first_of("\\:") != std::string_view::npos) return tryIn("", name);
  std::string found = tryIn("", name);
  if (!found.empty()) return found;
  std::optional<std::string> path = DosVariable("PATH");
  if (!path) return std::string();
  std::string_view rest = *path;
  while (!rest.empty()) {
    size_t semicolon = rest.find(';');
    std::string dir(rest.substr(0, semicolon));
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    if (dir.empty()) continue;
    if (dir.back() != '\\' && dir.back() != ':') dir += '\\';
    found = tryIn(dir, name);
    if (!found.empty()) return found;
  }
  return std::string();
}

std::vector<std::string> SplitParameters(std::string_view tail) {
  std::vector<std::string> words;
  std::string current;
  for (char c : tail) {
    if (c == ' ' || c == '\t') {
      if (!current.empty()) words.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) words.push_back(current);
  return words;
}

std::string CommandTail(int argc, char** argv) {
  const char* tail = std::getenv(kTailVariable);
  const char* owner = std::getenv(kTailOwnerVariable);
  if (tail && owner && std::to_string(getpid()) == owner) return tail;
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  return joined;
}

}  // namespace hostdos::dos
