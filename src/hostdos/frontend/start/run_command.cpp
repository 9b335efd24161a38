#include "frontend/start/run_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "console/console.h"
#include "dos/dos_exec.h"
#include "dos/dos_files.h"
#include "dos/emulator_sandbox.h"
#include "dos/trusted_programs.h"
#include "frontend/devices/devices.h"
#include "frontend/devices/retrace_clock.h"
#include "frontend/options/command_line.h"
#include "frontend/options/config_file.h"
#include "frontend/options/config_place.h"
#include "frontend/start/installation_lock.h"
#include "frontend/start/program_files.h"
#include "session/session.h"
#include "session/session_environment.h"
#include "video/shown_screen.h"

namespace hostdos::frontend {

namespace {

// Started as `play` without a terminal to show standard error (from the desktop, say), and not
// headless: a problem before the window opens is shown in a message box as well.
bool problemsInABox = false;

void ShowInABox(const std::string& text) {
  if (!problemsInABox || !NoDisplayReason().empty()) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "hostdos", text.c_str(), nullptr);
}

int Usage(const std::string& why) {
  ShowInABox(why);
  return CommandLineError(why);
}

// A problem that ends the run before the session starts: said on standard error (and in a box).
int Problem(const std::string& text, int status) {
  std::fprintf(stderr, "hostdos: %s\n", text.c_str());
  ShowInABox(text);
  return status;
}

pid_t programGroup = 0;

void StopProgram(int) {
  if (programGroup > 0) kill(-programGroup, SIGKILL);
}

bool SetUpDrives(SessionState& session, const SessionConfig& config, const std::filesystem::path& zDrive,
                 std::string& error) {
  for (const auto& [letter, folder] : config.drives) {
    std::error_code code;
    std::filesystem::path absolute = std::filesystem::absolute(folder, code);
    if (code || !std::filesystem::is_directory(absolute, code)) {
      // Said with where the drive was named, so that the user knows which line to mend.
      error = std::string("drive ") + letter + ": folder " + folder + " does not exist; mount one that does (" +
              (config.files.empty() ? std::string("--mount ") + letter + "=DIR"
                                    : "[drives] in " + config.files.back() + ", or --mount " + letter + "=DIR") +
              ")";
      return false;
    }
    Drive& drive = session.drives[letter - 'A'];
    std::string text = std::filesystem::weakly_canonical(absolute).string();
    if (text.size() >= sizeof drive.hostRoot) {
      error = std::string("drive ") + letter + ": folder name too long";
      return false;
    }
    std::strcpy(drive.hostRoot, text.c_str());
    drive.mounted = 1;
  }
  Drive& z = session.drives['Z' - 'A'];
  if (zDrive.string().size() >= sizeof z.hostRoot) {
    error = "the Z: drive's folder name is too long: " + zDrive.string();
    return false;
  }
  std::strcpy(z.hostRoot, zDrive.c_str());
  z.mounted = 1;
  if (config.cdromDrive) {
    Drive& cdrom = session.drives[config.cdromDrive - 'A'];
    if (!cdrom.mounted) {
      error = std::string("the CD-ROM drive ") + config.cdromDrive + ": is not mounted";
      return false;
    }
    cdrom.cdrom = 1;
  }
  session.currentDrive = session.drives['C' - 'A'].mounted ? 'C' - 'A' : 'Z' - 'A';
  for (int i = 0; i < kDriveCount && !session.drives['C' - 'A'].mounted; ++i)
    if (session.drives[i].mounted) {
      session.currentDrive = static_cast<uint8_t>(i);
      break;
    }
  if (!config.currentDirectory.empty()) {
    const std::string& cd = config.currentDirectory;
    if (cd.size() >= 2 && cd[1] == ':') {
      char letter = static_cast<char>(cd[0] & ~0x20);
      if (dos::SelectDrive(static_cast<uint8_t>(letter - 'A')) != dos::kOk) {
        error = "--cd names a drive that is not mounted: " + cd;
        return false;
      }
    }
    if (cd.size() > 2 && dos::ChangeDirectory(cd) != dos::kOk) {
      error = "--cd names a directory that does not exist: " + cd;
      return false;
    }
  }
  return true;
}

// The first program's environment: the session's DOS environment (COMSPEC, PATH and the config's
// entries), with the host's own variables beneath the plumbing, for the host tools, and what host
// programs the session runs: the installed launcher and the config's trusted ones (after any that the
// front end's own environment names).
std::vector<std::string> SessionEnvironment(const SessionConfig& config, const ProgramFiles& files,
                                            const DeviceOptions& devices) {
  std::vector<std::string> host = ProcessEnvironment();
  SetVariable(host, dos::kLauncherVariable, files.launcher.string());
  std::string trusted = config.trusted;
  if (const char* inherited = FindVariable(host, dos::kTrustedVariable); inherited && *inherited)
    trusted = std::string(inherited) + (trusted.empty() ? "" : " ") + trusted;
  SetVariable(host, dos::kTrustedVariable, trusted);
  SetVariable(host, "HOSTDOS_EMULATOR", config.emulator);
  // The DOS emulator takes the window's title, and draws in the window with our library's help.
  SetVariable(host, "HOSTDOS_TITLE", devices.title);
  SetVariable(host, "HOSTDOS_EMULATOR_SHIM", files.EmulatorWindowLibrary().string());
  if (!config.emulatorConfig.empty()) SetVariable(host, "HOSTDOS_EMULATOR_CONFIG", config.emulatorConfig);
  if (!config.ipxnet.empty()) SetVariable(host, "HOSTDOS_IPXNET", config.ipxnet);
  std::vector<std::pair<std::string, std::string>> dos = {{"COMSPEC", "Z:\\COMMAND.COM"}};
  dos.emplace_back("PATH", config.path.empty() ? std::string("Z:\\") : "Z:\\;" + config.path);
  for (const auto& entry : config.environment) dos.push_back(entry);
  return DosSessionEnvironment(host, dos);
}

void ReportNoInterpreter(const std::string& comspec, uint16_t error) {
  std::fprintf(stderr, "hostdos: cannot start the command interpreter %s: %s\n", comspec.c_str(),
               dos::ErrorText(error));
}

// Starts the session's command interpreter on the command line, as typed at its prompt: internal
// commands, batch files, programs along PATH, pipes and redirection all work; its exit code is the
// errorlevel. The interpreter is the front end's child itself, in a process group of its own (so that
// the whole program tree can be stopped at once), and every program of the session dies with the
// front end, however that ends. Returns its pid, or -1 when it cannot start (said on standard error).
pid_t StartInterpreter(const std::string& commandLine, const std::vector<std::string>& environment) {
  const char* found = FindDosVariable(environment, "COMSPEC");
  std::string comspec = found ? found : "";
  // Without a command line the interpreter gives its prompt.
  std::string tail = commandLine.empty() ? std::string() : "/c " + commandLine;
  dos::StartOptions options;
  options.environment = &environment;
  options.ownGroup = true;
  pid_t child = -1;
  uint16_t error = dos::StartHostProgram(comspec, tail, options, child);
  if (error == dos::kInvalidFormat) {
    // A DOS program as the interpreter runs in the emulator, from a process of its own.
    pid_t frontEnd = getpid();
    child = fork();
    if (child == 0) {
      TieToParent(frontEnd);
      setpgid(0, 0);
      UseEnvironment(environment);
      uint8_t code = 0;
      error = dos::Execute(comspec, tail, code);
      if (error != dos::kOk) {
        ReportNoInterpreter(comspec, error);
        code = 1;
      }
      std::fflush(nullptr);
      _exit(code);
    }
    if (child < 0) {
      std::perror("hostdos: fork");
      return -1;
    }
    setpgid(child, child);
    return child;
  }
  if (error != dos::kOk) {
    ReportNoInterpreter(comspec, error);
    return -1;
  }
  return child;
}

// What keeps the session's emulator settings from working, found before anything runs: an emulator the
// config names that is not there, or a DOSBox config of the user's that cannot be read.
std::string EmulatorProblem(const SessionConfig& config) {
  std::vector<std::string> words = dos::SplitParameters(config.emulator);
  if (words.empty()) return "emulator in [dos] is empty: name the DOSBox program, or leave the line out";
  // The default is looked for only when a DOS program needs it: a session of host programs runs without.
  if (config.emulator != SessionConfig().emulator && dos::FindHostProgram(words[0]).empty())
    return "the emulator " + words[0] + " (emulator in [dos]) cannot be found or run";
  if (!config.emulatorConfig.empty()) {
    FILE* file = std::fopen(config.emulatorConfig.c_str(), "rb");
    if (!file)
      return "cannot read the DOSBox config " + config.emulatorConfig +
             " (emulator config in [dos]): " + std::strerror(errno);
    std::fclose(file);
  }
  return std::string();
}

// Runs the devices (the window, or headless the input script) until the interpreter started as
// `child` has ended, and stops it when the devices end first (a closed window, the idle limit). The
// session's exit status.
int RunSession(SessionState& session, pid_t child, const DeviceOptions& devices) {
  programGroup = child;
  signal(SIGINT, StopProgram);
  signal(SIGTERM, StopProgram);
  signal(SIGHUP, StopProgram);

  std::atomic<bool> running{true};
  int status = 0;
  std::thread waiter([&] {
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    running = false;
    session.ending.store(1);
    WakeRetraceWait(session);
    video::WakeFrontEnd(session);
  });
  int early = RunDevices(session, devices, [&] { return running.load(); });
  if (early >= 0) {
    session.ending.store(1);
    FutexWake(session.retrace.frames);
    FutexWake(session.retrace.phase);
    // A closed window gives the program a moment to end through its own exit; a program that went on
    // waiting for input past the idle limit, or devices that failed, are stopped at once.
    if (early == kWindowClosedStatus)
      for (int wait = 0; wait < 20 && running; ++wait) usleep(100000);
    if (running) kill(-child, SIGKILL);
  }
  waiter.join();
  console::FlushMirror();
  int result;
  if (early >= 0) {
    result = early;
  } else if (WIFEXITED(status)) {
    result = WEXITSTATUS(status);
  } else {
    result = 128 + WTERMSIG(status);
  }
  // A DOS program that could not start for want of the emulator fails the session, whatever errorlevel
  // the batch file went on to.
  if (result == 0 && session.emulatorMissing.load(std::memory_order_acquire)) result = 1;
  return result;
}

}  // namespace

int RunCommand(int argc, char** argv, bool play) {
  problemsInABox = play && !isatty(2);
  RunOptions options;
  std::string error;
  if (!ParseRunCommandLine(argc, argv, options, error)) return Usage(error);
  if (options.config.headless) problemsInABox = false;
  if (options.help) {
    std::fputs(kRunUsage, stdout);
    return 0;
  }
  SessionConfig& config = options.config;
  ProgramFiles files;
  if (!FindProgramFiles(files, error)) return Problem(error, 1);
  if (options.defaultMachine) {
    // The demo installation is the default machine; the options still apply over its config.
    std::filesystem::path demoConfig = DemoConfig(files, error);
    if (demoConfig.empty()) return Usage(error);
    options = RunOptions{};
    if (!ParseRunCommandLine(argc, argv, options, error, demoConfig.string())) return Usage(error);
    if (options.config.headless) problemsInABox = false;
  }
  if (options.commandLine.empty()) options.commandLine = config.command;
  const std::string& commandLine = options.commandLine;
  FillDeviceOptions(options);
  const DeviceOptions& devices = options.devices;
  std::string problem = CheckDeviceOptions(devices);
  if (!problem.empty()) return Usage(problem);
  // What decides the session never lies where its DOS programs can write.
  if (!(problem = ConfigInsideItsDrives(config)).empty()) return Problem(problem, 2);
  if (!(problem = EmulatorProblem(config)).empty()) return Problem(problem, 2);
  if (!devices.headless && !(problem = DisplayProblem()).empty()) return Problem(problem, kDevicesFailed);

  std::string name;
  SessionState* session = CreateSession(name);
  if (!session) {
    std::perror("hostdos: cannot create the session");
    return 1;
  }
  session->headless = config.headless ? 1 : 0;
  session->flags = MachineFlags{static_cast<uint8_t>(config.cdrom), static_cast<uint8_t>(config.ipx),
                                static_cast<uint8_t>(config.ansi), static_cast<uint8_t>(config.mouse)};
  session->consoleFd = dup(1);
  // Standard input of the session's programs is the console, whose keys come from the session
  // keyboard: the host's own standard input is never theirs.
  session->consoleInFd = open("/dev/null", O_RDONLY);
  if (session->consoleInFd >= 0) dup2(session->consoleInFd, 0);
  if (!SetUpDrives(*session, config, files.zDrive, error)) {
    DestroySession(session, name);
    return Problem(error, 2);
  }
  InstallationLock lock;
  if (!lock.Take(*session, error)) {
    DestroySession(session, name);
    return Problem(error, 2);
  }

  std::fflush(nullptr);
  pid_t child = StartInterpreter(commandLine, SessionEnvironment(config, files, devices));
  if (child < 0) {
    close(session->consoleFd);
    DestroySession(session, name);
    return 1;
  }
  int result = RunSession(*session, child, devices);
  close(session->consoleFd);
  DestroySession(session, name);
  return result;
}

}  // namespace hostdos::frontend
