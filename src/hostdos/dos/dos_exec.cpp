#include "dos/dos_exec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dos/dos_emulator.h"
#include "dos/dos_errors.h"
#include "dos/dos_name_index.h"
#include "dos/dos_names.h"
#include "dos/dos_paths.h"
#include "session/session.h"

namespace hostdos::dos {

namespace {

enum class ProgramKind { Host, Script, Dos, Batch, Invalid };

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

// What a host program is started with, made ready before any fork.
struct HostStart {
  Fd workDir, executable;
  std::string dosName, tail;
  std::vector<std::string> words;
  std::vector<char*> argv;
};

int PrepareHostStart(const Location& program, std::string_view tail, HostStart& start) {
  OpenCurrentDirectory(start.workDir);
  if (int failure = OpenLocation(program, O_PATH, start.executable)) return failure;
  start.dosName = program.DosPath();
  start.tail = std::string(tail);
  start.words = SplitParameters(tail);
  start.argv.push_back(start.dosName.data());
  for (std::string& word : start.words) start.argv.push_back(word.data());
  start.argv.push_back(nullptr);
  return 0;
}

// Makes this process the host program: its standard handles, its working folder, its tail, and for a
// script the host's PATH. Returns the errno of a failed start.
int BecomeHostProgram(HostStart& start, const ExecRedirect& redirect, bool hostScript) {
  if (redirect.stdinFd >= 0) dup2(redirect.stdinFd, 0);
  if (redirect.stdoutFd >= 0) dup2(redirect.stdoutFd, 1);
  if (!start.workDir || fchdir(start.workDir.Get()) != 0) {
    // Without its folder the program starts in the folder this process runs in.
  }
  setenv(kTailVariable, start.tail.c_str(), 1);
  setenv(kTailOwnerVariable, std::to_string(getpid()).c_str(), 1);
  if (hostScript) {
    // A script runs host tools: it gets the host's PATH, and the DOS one as DOSPATH.
    if (const char* dosPath = std::getenv("PATH")) setenv("DOSPATH", dosPath, 1);
    if (const char* hostPath = std::getenv("HOSTDOS_HOST_PATH")) setenv("PATH", hostPath, 1);
  }
  UseSessionStackLimit(Session());
  // A script's interpreter reads it through /dev/fd, so its descriptor must stay open.
  if (hostScript) fcntl(start.executable.Get(), F_SETFD, 0);
  execveat(start.executable.Get(), "", start.argv.data(), environ, AT_EMPTY_PATH);
  return errno;
}

uint16_t RunHost(const Location& program, std::string_view tail, uint8_t& exitCode, const ExecRedirect& redirect,
                 bool hostScript) {
  HostStart start;
  if (int failure = PrepareHostStart(program, tail, start)) return LocationError(failure);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return kNotEnoughMemory;
  pid_t parent = getpid();
  pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return kNotEnoughMemory;
  }
  if (child == 0) {
    TieToParent(parent);
    int error = BecomeHostProgram(start, redirect, hostScript);
    ssize_t ignored = write(report[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  close(report[1]);
  int startError = 0;
  ssize_t got = read(report[0], &startError, sizeof startError);
  close(report[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (got == static_cast<ssize_t>(sizeof startError)) return FromErrno(startError);
  if (WIFEXITED(status)) {
    exitCode = static_cast<uint8_t>(WEXITSTATUS(status));
  } else {
    exitCode = static_cast<uint8_t>(128 + WTERMSIG(status));
  }
  return kOk;
}

}  // namespace

uint16_t Execute(std::string_view program, std::string_view tail, uint8_t& exitCode, const ExecRedirect& redirect) {
  SessionState& session = Session();
  exitCode = 0;
  if (session.ending.load()) return kGeneralFailure;
  Location where;
  uint16_t error = Resolve(program, where);
  if (error) return error;
  if (where.name.empty() || !where.exists || where.isDirectory) return kFileNotFound;
  if (tail.size() > 126) tail = tail.substr(0, 126);
  // What this program renamed into place is on the disk before another one runs.
  FlushFolderSyncs();
  switch (Classify(where)) {
    case ProgramKind::Host: error = RunHost(where, tail, exitCode, redirect, false); break;
    case ProgramKind::Script: error = RunHost(where, tail, exitCode, redirect, true); break;
    case ProgramKind::Dos: error = RunInEmulator(where, tail, exitCode); break;
    case ProgramKind::Batch:
    case ProgramKind::Invalid: return kInvalidFormat;
  }
  // The program may have changed any folder.
  NoteProgramRan();
  if (error == kOk) session.lastExitCode = exitCode;
  return error;
}

uint16_t ExecuteInPlace(std::string_view program, std::string_view tail) {
  Location where;
  uint16_t error = Resolve(program, where);
  if (error) return error;
  if (where.name.empty() || !where.exists || where.isDirectory) return kFileNotFound;
  if (tail.size() > 126) tail = tail.substr(0, 126);
  ProgramKind kind = Classify(where);
  if (kind != ProgramKind::Host && kind != ProgramKind::Script) return kInvalidFormat;
  FlushFolderSyncs();
  HostStart start;
  int failure = PrepareHostStart(where, tail, start);
  if (!failure) failure = BecomeHostProgram(start, ExecRedirect{}, kind == ProgramKind::Script);
  return LocationError(failure);
}

std::string FindProgram(std::string_view name) {
  if (name.empty()) return std::string();
  auto tryIn = [](const std::string& prefix, std::string_view command) -> std::string {
    std::string base = prefix + std::string(command);
    std::string_view last = command.substr(command.find_last_of("\\:") == std::string_view::npos
                                               ? 0 : command.find_last_of("\\:") + 1);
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
  const char* path = std::getenv("PATH");
  if (!path) return std::string();
  std::string_view rest = path;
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
