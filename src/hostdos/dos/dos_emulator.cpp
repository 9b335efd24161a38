#include "dos/dos_emulator.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dos/dos_errors.h"
#include "session/session.h"

extern char** environ;

#ifndef HOSTDOS_DEFAULT_EMULATOR
#define HOSTDOS_DEFAULT_EMULATOR "dosbox"
#endif

namespace hostdos::dos {

namespace {

constexpr uint8_t kDriveZ = 25;  // the emulator keeps its own Z: drive

// Batch text: % starts a parameter in the emulator's AUTOEXEC, so it is doubled.
std::string BatchText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '%') out += '%';
    out += c;
  }
  return out;
}

std::string Quoted(const std::string& hostPath) { return "\"" + hostPath + "\""; }

// A drive letter that the session leaves free, for the folder with the exit code file.
int SpareDrive(const SessionState& session) {
  for (int drive = 24; drive >= 3; --drive)
    if (!session.drives[drive].mounted) return drive;
  return -1;
}

// The emulator's config: no sound when headless; its AUTOEXEC mounts the folder with RUN.BAT and
// calls it. (DOSBox keeps its AUTOEXEC in a small buffer, so everything else lives in RUN.BAT.)
std::string EmulatorConfig(const SessionState& session, const std::string& spareFolder, int spare) {
  std::ostringstream config;
  config << "[sdl]\nfullscreen=false\noutput=surface\nautolock=true\n"
         << "[dosbox]\nmachine=svga_s3\nmemsize=16\n"
         << "[cpu]\ncore=auto\ncycles=auto\n";
  if (session.headless) config << "[mixer]\nnosound=true\n[midi]\nmpu401=none\nmididevice=none\n";
  config << "[dos]\nxms=true\nems=true\numb=true\n";
  config << "[autoexec]\n@echo off\n";
  config << "mount " << static_cast<char>('a' + spare) << ' ' << Quoted(spareFolder) << " > nul\n";
  config << "call " << static_cast<char>('A' + spare) << ":\\RUN.BAT\n";
  config << "exit\n";
  return config.str();
}

// RUN.BAT: the session's drives (but Z:), their current directories with the current drive last, the
// program, and its exit code, which DOSBox does not return: every "if errorlevel N" that holds
// appends one line to EXITCODE.TXT, so the file has as many lines as the code. (DOS opens a line's
// redirection before IF decides, so a ladder that overwrote the file would empty it again.)
std::string RunBatch(const SessionState& session, const Location& program, std::string_view tail, int spare) {
  std::ostringstream batch;
  batch << "@echo off\r\n";
  for (int drive = 0; drive < kDriveCount; ++drive) {
    const Drive& entry = session.drives[drive];
    if (!entry.mounted || drive == kDriveZ || drive == spare) continue;
    batch << "mount " << static_cast<char>('a' + drive) << ' ' << Quoted(entry.hostRoot) << " > nul\r\n";
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (int drive = 0; drive < kDriveCount; ++drive) {
      const Drive& entry = session.drives[drive];
      if (!entry.mounted || drive == kDriveZ) continue;
      if ((drive == session.currentDrive) != (pass == 1)) continue;
      batch << static_cast<char>('A' + drive) << ":\r\n";
      batch << "cd \\" << BatchText(entry.currentDir) << "\r\n";
    }
  }
  batch << BatchText(program.DosPath());
  if (!tail.empty() && tail.front() != ' ' && tail.front() != '\t') batch << ' ';
  batch << BatchText(tail) << "\r\n";
  const char spareLetter = static_cast<char>('A' + spare);
  for (int level = 1; level < 256; ++level)
    batch << "if errorlevel " << level << " echo x>>" << spareLetter << ":\\EXITCODE.TXT\r\n";
  return batch.str();
}

std::vector<std::string> SplitCommand(const std::string& command) {
  std::vector<std::string> words;
  std::istringstream in(command);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// The session's PATH is the DOS one (Z:\); host programs are found along the host's, which the front
// end keeps in HOSTDOS_HOST_PATH.
std::string HostSearchPath() {
  for (const char* name : {"HOSTDOS_HOST_PATH", "PATH"}) {
    const char* value = std::getenv(name);
    if (value && *value && std::string_view(value).find('\\') == std::string_view::npos) return value;
  }
  return "/usr/local/bin:/usr/bin:/bin";
}

std::string FindHostProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  std::istringstream dirs(HostSearchPath());
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::string();
}

}  // namespace

const char* EmulatorCommand() {
  const char* command = std::getenv("HOSTDOS_EMULATOR");
  return command && *command ? command : HOSTDOS_DEFAULT_EMULATOR;
}

uint16_t RunInEmulator(const Location& program, std::string_view tail, uint8_t& exitCode) {
  exitCode = 0;
  if (!program.exists || program.isDirectory) return kFileNotFound;
  if (program.drive == kDriveZ) return kFileNotFound;  // not reachable inside the emulator
  SessionState& session = Session();
  int spare = SpareDrive(session);
  if (spare < 0) return kNotEnoughMemory;

  const char* tempBase = std::getenv("TMPDIR");
  std::string folder = std::string(tempBase && *tempBase ? tempBase : "/tmp") + "/hostdos-emu-XXXXXX";
  if (!mkdtemp(folder.data())) return FromErrno(errno);
  std::string configPath = folder + "/hostdos.conf";
  {
    std::ofstream config(configPath, std::ios::binary);
    config << EmulatorConfig(session, folder, spare);
    std::ofstream batch(folder + "/RUN.BAT", std::ios::binary);
    batch << RunBatch(session, program, tail, spare);
  }

  std::vector<std::string> words = SplitCommand(EmulatorCommand());
  if (words.empty()) words.push_back("dosbox");
  words.push_back("-conf");
  words.push_back(configPath);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // The environment, with SDL's dummy drivers when the session has no window.
  std::vector<std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view text = *entry;
    if (session.headless && (text.starts_with("SDL_VIDEODRIVER=") || text.starts_with("SDL_AUDIODRIVER=")))
      continue;
    if (text.starts_with("PATH=")) continue;
    variables.emplace_back(text);
  }
  variables.push_back("PATH=" + HostSearchPath());
  if (session.headless) {
    variables.emplace_back("SDL_VIDEODRIVER=dummy");
    variables.emplace_back("SDL_AUDIODRIVER=dummy");
  }
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  // The emulator's own messages go to its log (HOSTDOS_EMULATOR_LOG), never to the session console.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const char* log = std::getenv("HOSTDOS_EMULATOR_LOG");
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log && *log ? log : "/dev/null", O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  std::string executable = FindHostProgram(words[0]);
  int spawnError = executable.empty()
                       ? ENOENT
                       : posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);

  uint16_t result = kOk;
  if (spawnError != 0) {
    result = spawnError == ENOENT ? static_cast<uint16_t>(kFileNotFound) : FromErrno(spawnError);
  } else {
    // DOS waits for the program; a session that is being stopped takes the emulator with it.
    int status = 0;
    bool stopped = false;
    for (;;) {
      pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid || (done < 0 && errno != EINTR)) break;
      if (!stopped && session.ending.load()) {
        kill(pid, SIGTERM);
        stopped = true;
      }
      timespec pause{0, 20 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) result = kFileNotFound;
    std::ifstream code(folder + "/EXITCODE.TXT", std::ios::binary);
    std::string line;
    int count = 0;
    while (std::getline(code, line)) ++count;
    exitCode = static_cast<uint8_t>(count > 255 ? 255 : count);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return result;
}

}  // namespace hostdos::dos
