#include "dos/dos_emulator.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "dos/dos_errors.h"
#include "dos/dos_exec.h"
#include "dos/emulator_run_files.h"
#include "dos/emulator_sandbox.h"
#include "dos/run_folder.h"
#include "session/session.h"
#include "session/session_environment.h"
#include "video/shown_screen.h"

#ifndef HOSTDOS_DEFAULT_EMULATOR
#define HOSTDOS_DEFAULT_EMULATOR "dosbox"
#endif

namespace hostdos::dos {

namespace {

constexpr uint8_t kDriveZ = 25;  // the emulator keeps its own Z: drive

// A drive letter that the session leaves free, for the run folder.
int SpareDrive(const SessionState& session) {
  // Searches down from Y: (24) to D: (3), so A: to C: and the emulator's own Z: are never offered.
  // With Y: and X: mounted the result is 22, W:. When all of them are taken the result is -1, and
  // the run is refused.
  for (int drive = 24; drive >= 3; --drive)
    if (!session.drives[drive].mounted) return drive;
  return -1;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The emulator's environment: the host's, with SDL's dummy drivers when the session has no window.
std::vector<std::string> EmulatorEnvironment(const SessionState& session) {
  std::vector<std::string> variables;
  for (std::string& entry : HostEnvironment()) {
    if (session.headless && (entry.starts_with("SDL_VIDEODRIVER=") || entry.starts_with("SDL_AUDIODRIVER="))) continue;
    if (entry.starts_with("PATH=")) continue;
    variables.push_back(std::move(entry));
  }
  variables.push_back("PATH=" + HostSearchPath());
  if (session.headless) {
    variables.emplace_back("SDL_VIDEODRIVER=dummy");
    variables.emplace_back("SDL_AUDIODRIVER=dummy");
  }
  return variables;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // The flush forces buffered text out, so a full disk shows in the result. A file that could not
  // be opened also gives false, since the stream stays in its failed state.
  return static_cast<bool>(out.flush());
}

// Starts the emulator (or the sandbox around it) as a child that dies with this process; its own
// messages go to HOSTDOS_EMULATOR_LOG, never to the session console.
pid_t StartEmulator(std::vector<std::string>& words, std::vector<std::string>& environment, int& startError) {
  // The pointers lead into the strings of `words` and `environment`, so neither vector may change
  // until the exec. Both arrays are complete before the fork.
  std::vector<char*> argv, envp;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string log = Variable("HOSTDOS_EMULATOR_LOG");
  if (log.empty()) log = "/dev/null";
  int report[2];
  // The pipe tells a failed exec from a good one. Both ends are close-on-exec: a successful exec
  // closes the child's write end without a byte, a failed one sends its errno first.
  if (pipe2(report, O_CLOEXEC) != 0) {
    startError = errno;
    return -1;
  }
  const SessionState& session = Session();
  pid_t parent = getpid();
  pid_t child = fork();
  if (child == 0) {
    TieToParent(parent);
    int in = open("/dev/null", O_RDONLY);
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    // The emulator gets nothing of the session's own descriptors.
    if (session.lifeFd > 2) close(session.lifeFd);
    std::string memory = Variable("HOSTDOS_SESSION");
    // HOSTDOS_SESSION holds a descriptor number as text. Numbers up to 2 are skipped, as those are
    // the standard handles set just above.
    if (!memory.empty() && std::atoi(memory.c_str()) > 2) close(std::atoi(memory.c_str()));
    if (session.consoleFd > 2) close(session.consoleFd);
    UseSessionStackLimit(session);
    execve(argv[0], argv.data(), envp.data());
    int error = errno;
    ssize_t ignored = write(report[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  // The parent must drop its own write end first, or the read below would never see the end of the
  // pipe after a successful exec.
  close(report[1]);
  startError = child < 0 ? errno : 0;
  // Anything but a whole int means that no errno was sent, so the start counts as good.
  if (child > 0 && read(report[0], &startError, sizeof startError) != static_cast<ssize_t>(sizeof startError))
    startError = 0;
  close(report[0]);
  if (child > 0 && startError != 0) {
    // A child whose exec failed is collected here, so that it does not remain as a zombie.
    waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

// A DOS program that cannot start because the emulator is not there: said at once on the session's
// screen (mirrored to the terminal), which stays for the player to read, before the batch file goes
// on; the session then ends with a failure status.
uint16_t ReportNoEmulator(SessionState& session, const std::string& emulator, const Location& program) {
  console::Write("hostdos: cannot run the DOS program " + program.DosPath() + ": the emulator " + emulator +
                 " cannot be found or run (install DOSBox, or name it with emulator in the [dos] section of the "
                 "session config)\r\n");
  console::HoldScreen();
  session.emulatorMissing.store(1, std::memory_order_release);
  return kFileNotFound;
}

// The front end's answer to the emulator's turn: the window it made inside its own for the emulator
// (0 for none) and the picture's scale; the session's fullscreen. Headless there is no window.
uint32_t WaitForEmulatorWindow(SessionState& session, EmulatorRun& run) {
  if (session.headless || session.selfClocked) return 0;
  for (int waited = 0; waited < 100 && !session.emulatorWindowAnswered.load(std::memory_order_acquire); ++waited)
    FutexWait(session.emulatorWindowAnswered, 0, 10);
  uint32_t inner = session.emulatorWindowAnswered.load(std::memory_order_acquire)
                       ? session.emulatorWindow.load(std::memory_order_acquire)
                       : 0;
  run.embedded = inner != 0;
  run.scale = session.emulatorScale ? session.emulatorScale : 2;
  run.fullscreen = session.fullscreen.load() != 0;
  return inner;
}

// DOSBox (SDL 1.2) draws into the front end's window when given its id, but reads no input there:
// our small library, loaded into it, asks for the keyboard and mouse events of that window and gives
// the emulator's own window our title. Without the window, DOSBox's own opens where the front end's is.
void DrawInTheSessionWindow(const SessionState& session, uint32_t inner, bool sandboxed,
                            std::vector<std::string>& words, std::vector<std::string>& environment) {
  if (session.headless) return;
  std::string shim = Variable("HOSTDOS_EMULATOR_SHIM");
  if (shim.empty() || access(shim.c_str(), R_OK) != 0) shim.clear();
  std::vector<std::pair<std::string, std::string>> settings;
  if (inner) settings.emplace_back("SDL_WINDOWID", std::to_string(inner));
  else
    settings.emplace_back("SDL_VIDEO_WINDOW_POS",
                          std::to_string(session.windowX) + "," + std::to_string(session.windowY));
  std::string title = Variable("HOSTDOS_TITLE");
  settings.emplace_back("HOSTDOS_EMULATOR_TITLE", title.empty() ? "hostdos" : title);
  if (!shim.empty()) settings.emplace_back("LD_PRELOAD", shim);
  for (const auto& [name, value] : settings) {
    if (sandboxed) {
      // After the sandbox's own start: the loader of the sandbox never sees the library.
      words.insert(std::find(words.begin(), words.end(), "--"), {"--setenv", name, value});
    } else {
      environment.push_back(name + "=" + value);
    }
  }
  if (sandboxed && !shim.empty() && !shim.starts_with("/usr/"))
    words.insert(std::find(words.begin(), words.end(), "--"), {"--ro-bind", shim, shim});
}

// Where the sandbox cannot run, no drive whose links lead out: kAccessDenied, said on the terminal.
uint16_t CheckDrivesWithoutSandbox(const SessionState& session) {
  std::string link = LinkLeadingOut(session);
  if (link.empty()) return kOk;
  std::fprintf(stderr,
               "hostdos: %s leads out of its drive's folder; without a sandbox (bubblewrap cannot run "
               "here) no DOS program runs on these drives\n",
               link.c_str());
  return kAccessDenied;
}

// The user's own DOSBox config (HOSTDOS_EMULATOR_CONFIG), without its [autoexec], into the run
// folder as USER.CONF.
uint16_t CopyUserConfig(EmulatorRun& run) {
  std::string userConfig = Variable("HOSTDOS_EMULATOR_CONFIG");
  if (userConfig.empty()) return kOk;
  run.haveUserConfig = true;
  std::ifstream in(userConfig, std::ios::binary);
  std::string text;
  if (in.is_open()) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    std::fprintf(stderr, "hostdos: cannot read the DOSBox config %s\n", userConfig.c_str());
    return kFileNotFound;
  }
  if (!WriteFile(run.runFolder + "/USER.CONF", UserConfig(text))) return kNotEnoughMemory;
  return kOk;
}

// DOS waits for the program; a session that is being stopped takes the emulator with it. The wait
// sleeps on the child (a pidfd) and looks at the session a few times a second. The wait status.
int WaitForEmulator(pid_t pid, const SessionState& session) {
  int status = 0;
  bool stopped = false;
  int child = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    if (!stopped && session.ending.load()) {
      kill(pid, SIGTERM);
      stopped = true;
    }
    if (child >= 0) {
      pollfd exited{child, POLLIN, 0};
      poll(&exited, 1, 250);
    } else {
      timespec pause{0, 20 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
  }
  if (child >= 0) close(child);
  return status;
}

}  // namespace

const char* EmulatorCommand() {
  const char* command = std::getenv("HOSTDOS_EMULATOR");
  // An empty variable counts as unset.
  return command && *command ? command : HOSTDOS_DEFAULT_EMULATOR;
}

uint16_t RunInEmulator(const Location& program, std::string_view tail, uint8_t& exitCode) {
  exitCode = 0;
  if (!program.exists || program.isDirectory) return kFileNotFound;
  if (program.drive == kDriveZ) return kFileNotFound;  // not reachable inside the emulator
  SessionState& session = Session();
  EmulatorRun run;
  run.spareDrive = SpareDrive(session);
  if (run.spareDrive < 0) return kNotEnoughMemory;

  std::vector<std::string> words = SplitParameters(EmulatorCommand());
  if (words.empty()) words.push_back("dosbox");
  const std::string emulatorName = words[0];
  words[0] = FindHostProgram(words[0]);
  if (words[0].empty()) return ReportNoEmulator(session, emulatorName, program);

  // The sandbox, or where it cannot run, no drive whose links lead out.
  std::string sandbox = FindHostProgram(SandboxCommand());
  bool sandboxed = SandboxAvailable();
  if (!sandboxed) {
    if (uint16_t refused = CheckDrivesWithoutSandbox(session)) return refused;
  }

  RunFolder folder;
  if (folder.path().empty()) return FromErrno(errno);
  run.runFolder = folder.path();
  run.environment = DosEnvironment();
  // Standard input and output as the interpreter redirected them: the input goes in with the run,
  // the output comes back after it, as DOS's one-program-at-a-time pipes pass them.
  run.inputRedirected = !console::StdinIsConsole();
  run.outputRedirected = !console::StdoutIsConsole();
  run.ipxnet = Variable("HOSTDOS_IPXNET");
  std::string configPath = run.runFolder + "/hostdos.conf";
  uint16_t result = CopyUserConfig(run);
  if (result == kOk && run.inputRedirected && !SaveRedirectedInput(run.runFolder)) result = kNotEnoughMemory;
  // The window steps aside, or makes room inside itself for the emulator's picture.
  session.emulatorWindowAnswered.store(0, std::memory_order_release);
  session.emulatorRunning.store(1, std::memory_order_release);
  video::WakeFrontEnd(session);
  uint32_t inner = WaitForEmulatorWindow(session, run);
  if (result == kOk && !WriteFile(run.runFolder + "/BANNER.LNG", QuietLanguage())) result = kNotEnoughMemory;
  if (result == kOk && (!WriteFile(configPath, EmulatorConfig(session, run)) ||
                        !WriteFile(run.runFolder + "/RUN.BAT", RunBatch(session, program, tail, run))))
    result = kNotEnoughMemory;

  if (result == kOk) {
    // The user's settings come last, so that they win over the run's own.
    words.insert(words.end(), {"-conf", configPath});
    if (run.haveUserConfig) words.insert(words.end(), {"-conf", run.runFolder + "/USER.CONF"});
    if (sandboxed) {
      std::vector<std::string> all =
          SandboxWords(sandbox, session, run.runFolder, words[0], session.flags.ipx && !run.ipxnet.empty());
      all.insert(all.end(), words.begin(), words.end());
      words = std::move(all);
    }
    std::vector<std::string> environment = EmulatorEnvironment(session);
    DrawInTheSessionWindow(session, inner, sandboxed, words, environment);
    int startError = 0;
    pid_t pid = StartEmulator(words, environment, startError);
    if (pid < 0) {
      result = startError == ENOENT ? ReportNoEmulator(session, words[0], program) : FromErrno(startError);
    } else {
      int status = WaitForEmulator(pid, session);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 127) result = kFileNotFound;
      exitCode = ReadExitCode(run.runFolder);
      if (run.outputRedirected) PassRedirectedOutput(run.runFolder);
      TakeBackDirectories(run.runFolder, run.spareDrive);
    }
  }
  session.emulatorRunning.store(0, std::memory_order_release);
  video::WakeFrontEnd(session);
  return result;
}

}  // namespace hostdos::dos
