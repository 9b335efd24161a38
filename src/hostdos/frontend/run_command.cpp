#include "frontend/run_command.h"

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

#include "console/console.h"
#include "dos/dos_exec.h"
#include "dos/dos_files.h"
#include "frontend/config_file.h"
#include "frontend/devices.h"
#include "session/session.h"

namespace hostdos::frontend {

namespace {

constexpr const char* kUsage =
    "usage: hostdos run [--config FILE] [--mount L=DIR]... [--cd L:\\DIR] [--headless]\n"
    "                   [--input FILE] [--screenshots DIR] [--idle-limit S] [--scale N] [--aspect yes|no]\n"
    "                   [--cdrom yes|no] [--ipx yes|no] [--ansi yes|no] [--mouse yes|no]\n"
    "                   [--] DOS-COMMAND-LINE\n"
    "Without --config and --mount the demo installation is used.\n";

int Usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "hostdos: %s\n", why.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

pid_t programGroup = 0;

void StopProgram(int) {
  if (programGroup > 0) kill(-programGroup, SIGKILL);
}

bool SetUpDrives(SessionState& session, const SessionConfig& config, std::string& error) {
  for (const auto& [letter, folder] : config.drives) {
    std::error_code code;
    std::filesystem::path absolute = std::filesystem::absolute(folder, code);
    if (code || !std::filesystem::is_directory(absolute, code)) {
      error = std::string("drive ") + letter + ": folder " + folder + " does not exist";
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
  std::strcpy(z.hostRoot, HOSTDOS_ZDRIVE);
  z.mounted = 1;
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

void SetUpEnvironment(const SessionConfig& config) {
  if (const char* hostPath = std::getenv("PATH")) setenv("HOSTDOS_HOST_PATH", hostPath, 0);
  setenv("COMSPEC", "Z:\\COMMAND.COM", 1);
  std::string path = "Z:\\";
  if (!config.path.empty()) path += ";" + config.path;
  setenv("PATH", path.c_str(), 1);
  setenv("HOSTDOS_EMULATOR", config.emulator.c_str(), 1);
  for (const auto& [name, value] : config.environment) setenv(name.c_str(), value.c_str(), 1);
}

// Runs the command line through the session's command interpreter, as typed at its prompt: internal
// commands, batch files, programs along PATH, pipes and redirection all work. Returns the errorlevel.
uint8_t RunDosCommandLine(const std::string& commandLine) {
  uint8_t code = 0;
  const char* comspec = std::getenv("COMSPEC");
  uint16_t error = dos::Execute(comspec ? comspec : "", "/c " + commandLine, code);
  if (error != dos::kOk) {
    std::fprintf(stderr, "hostdos: cannot start the command interpreter %s: %s\n", comspec ? comspec : "",
                 dos::ErrorText(error));
    return 1;
  }
  return code;
}

}  // namespace

int RunCommand(int argc, char** argv) {
  SessionConfig config;
  DeviceOptions devices;
  std::string configFile;
  bool mounted = false, haveConfig = false;
  std::string overrideCd;
  int i = 0;
  auto value = [&](std::string& out) {
    if (i + 1 >= argc) return false;
    out = argv[++i];
    return true;
  };
  // First pass: the config file, so that the options override it.
  for (int k = 0; k < argc; ++k) {
    if (std::strcmp(argv[k], "--") == 0) break;
    if (std::strcmp(argv[k], "--config") == 0 && k + 1 < argc) configFile = argv[k + 1];
  }
  std::string error;
  if (!configFile.empty()) {
    if (!ReadSessionConfig(configFile, config, error)) return Usage(error);
    haveConfig = true;
  }
  std::string commandLine;
  for (i = 0; i < argc; ++i) {
    std::string arg = argv[i], text;
    bool flag = false;
    if (arg == "--") {
      for (int k = i + 1; k < argc; ++k) commandLine += (commandLine.empty() ? "" : " ") + std::string(argv[k]);
      break;
    } else if (arg == "--config") {
      ++i;
    } else if (arg == "--mount") {
      if (!value(text) || text.size() < 3 || text[1] != '=') return Usage("--mount takes L=DIR");
      char letter = static_cast<char>(text[0] & ~0x20);
      if (letter < 'A' || letter > 'Y') return Usage("--mount takes a drive letter from A to Y");
      if (!mounted && !haveConfig) config.drives.clear();
      config.drives[letter] = text.substr(2);
      mounted = true;
    } else if (arg == "--cd") {
      if (!value(overrideCd)) return Usage("--cd takes L:\\DIR");
    } else if (arg == "--headless") {
      config.headless = true;
    } else if (arg == "--input") {
      if (!value(devices.inputScript)) return Usage("--input takes a file");
    } else if (arg == "--screenshots") {
      if (!value(devices.screenshotDir)) return Usage("--screenshots takes a folder");
    } else if (arg == "--idle-limit") {
      if (!value(text)) return Usage("--idle-limit takes seconds");
      devices.idleLimitSeconds = std::atoi(text.c_str());
    } else if (arg == "--scale") {
      if (!value(text) || (config.scale = std::atoi(text.c_str())) < 1) return Usage("--scale takes a number");
    } else if (arg == "--aspect" || arg == "--cdrom" || arg == "--ipx" || arg == "--ansi" || arg == "--mouse") {
      if (!value(text) || !ParseYesNo(text, flag)) return Usage(arg + " takes yes or no");
      if (arg == "--aspect") config.aspect = flag;
      if (arg == "--cdrom") config.cdrom = flag;
      if (arg == "--ipx") config.ipx = flag;
      if (arg == "--ansi") config.ansi = flag;
      if (arg == "--mouse") config.mouse = flag;
    } else if (arg == "--help" || arg == "-h") {
      return Usage("");
    } else if (arg.rfind("--", 0) == 0) {
      return Usage("unknown option " + arg);
    } else {
      for (int k = i; k < argc; ++k) commandLine += (commandLine.empty() ? "" : " ") + std::string(argv[k]);
      break;
    }
  }
  if (!mounted && !haveConfig) {
    // The demo installation is the default machine.
    std::string demoConfig = std::string(HOSTDOS_DEMO_DIR) + "/hostdos.conf";
    if (!ReadSessionConfig(demoConfig, config, error)) return Usage(error + " (run `make build` first)");
  }
  if (!overrideCd.empty()) config.currentDirectory = overrideCd;
  if (commandLine.empty()) commandLine = config.command;
  if (commandLine.empty()) return Usage("no DOS command line given");

  devices.headless = config.headless;
  devices.scale = config.scale;
  devices.aspect = config.aspect;
  devices.title = "hostdos - " + commandLine;
  std::string problem = CheckDeviceOptions(devices);
  if (!problem.empty()) return Usage(problem);

  std::string name;
  SessionState* session = CreateSession(name);
  if (!session) {
    std::perror("hostdos: cannot create the session");
    return 1;
  }
  session->headless = config.headless ? 1 : 0;
  session->flags = MachineFlags{static_cast<uint8_t>(config.cdrom), static_cast<uint8_t>(config.ipx),
                                static_cast<uint8_t>(config.ansi), static_cast<uint8_t>(config.mouse)};
  session->display.mode = 3;
  session->display.pixelMask = 0xFF;
  session->display.text.attribute = 7;
  session->display.text.cursorStart = 0x06;
  for (int c = 0; c < kTextRows * kTextColumns; ++c) {
    session->display.text.cells[c * 2] = ' ';
    session->display.text.cells[c * 2 + 1] = 7;
  }
  session->consoleFd = dup(1);
  if (!SetUpDrives(*session, config, error)) {
    DestroySession(session, name);
    return Usage(error);
  }
  SetUpEnvironment(config);

  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) {
    std::perror("hostdos: fork");
    DestroySession(session, name);
    return 1;
  }
  if (child == 0) {
    // The program's own process group, so that the whole program tree can be stopped at once.
    setpgid(0, 0);
    uint8_t code = RunDosCommandLine(commandLine);
    std::fflush(nullptr);
    _exit(code);
  }
  setpgid(child, child);
  programGroup = child;
  signal(SIGINT, StopProgram);
  signal(SIGTERM, StopProgram);

  std::atomic<bool> running{true};
  int status = 0;
  std::thread waiter([&] {
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    running = false;
    session->ending.store(1);
    FutexWake(session->retrace.requested);
  });
  int early = RunDevices(*session, devices, [&] { return running.load(); });
  if (early >= 0) {
    session->ending.store(1);
    FutexWake(session->retrace.frames);
    FutexWake(session->retrace.phase);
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
  close(session->consoleFd);
  DestroySession(session, name);
  return result;
}

}  // namespace hostdos::frontend
