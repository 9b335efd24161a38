#include "support/session_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "dos/trusted_programs.h"
#include "input/keyboard.h"
#include "session/session.h"
#include "session/session_environment.h"

namespace test_support {

TempDir::TempDir() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("zantolix-test-" + std::to_string(random()));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code error;
  fs::remove_all(path_, error);
}

InProcessSession::InProcessSession() {
  state_ = hostdos::CreateSession(name_);
  if (!state_) throw std::runtime_error("cannot create a session");
  state_->selfClocked = 1;
  state_->headless = 1;
  state_->flags = hostdos::MachineFlags{1, 1, 1, 1};
  hostdos::Drive& z = state_->drives['Z' - 'A'];
  std::strcpy(z.hostRoot, ZDriveDir().c_str());
  z.mounted = 1;
  state_->currentDrive = 'Z' - 'A';
  hostdos::SetDosVariable("COMSPEC", "Z:\\COMMAND.COM");
  // As under the front end, every ZANTOLIX.EXE runs the launcher that was built.
  setenv(hostdos::dos::kLauncherVariable, (BinDir() / "ZANTOLIX.EXE").c_str(), 1);
}

InProcessSession::~InProcessSession() {
  hostdos::DestroySession(state_, name_);
  unsetenv(hostdos::kSessionVariable);
  unsetenv(hostdos::dos::kLauncherVariable);
}

void InProcessSession::Mount(char letter, const fs::path& folder, bool makeCurrent) {
  fs::create_directories(folder);
  int index = (letter & ~0x20) - 'A';
  hostdos::Drive& drive = state_->drives[index];
  std::string root = fs::canonical(folder).string();
  std::strncpy(drive.hostRoot, root.c_str(), sizeof drive.hostRoot - 1);
  drive.currentDir[0] = '\0';
  drive.mounted = 1;
  if (makeCurrent) state_->currentDrive = static_cast<uint8_t>(index);
}

hostdos::SessionState& InProcessSession::state() { return *state_; }

void InProcessSession::QueueKeys(const std::string& codes) { hostdos::input::PushKeys(codes); }

std::vector<std::string> InProcessSession::ScreenLines() const {
  std::vector<std::string> lines;
  for (int row = 0; row < hostdos::kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < hostdos::kTextColumns; ++column)
      line += static_cast<char>(state_->display.text.cells[(row * hostdos::kTextColumns + column) * 2]);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

SavedVariable::SavedVariable(const char* name) : name_(name) {
  const char* value = std::getenv(name);
  had_ = value != nullptr;
  value_ = value ? value : "";
}

SavedVariable::~SavedVariable() {
  if (had_) setenv(name_.c_str(), value_.c_str(), 1);
  else unsetenv(name_.c_str());
}

TrustedPrograms::TrustedPrograms(const std::vector<std::string>& dosPaths) : saved_(hostdos::dos::kTrustedVariable) {
  for (const std::string& path : dosPaths) Add(path);
}

TrustedPrograms::~TrustedPrograms() = default;

void TrustedPrograms::Add(const std::string& dosPath) {
  const char* now = std::getenv(hostdos::dos::kTrustedVariable);
  std::string list = now && *now ? std::string(now) + " " + dosPath : dosPath;
  setenv(hostdos::dos::kTrustedVariable, list.c_str(), 1);
}

ConfigHome::ConfigHome(const fs::path& folder) : folder_(folder) { setenv("XDG_CONFIG_HOME", folder.c_str(), 1); }

ConfigHome::~ConfigHome() = default;

RunResult RunHostdos(const std::vector<std::string>& args, int timeoutSeconds) {
  return RunProgram(BinDir() / "hostdos", args, {}, timeoutSeconds);
}

RunResult RunProgram(const fs::path& path, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment, int timeoutSeconds) {
  int out[2], err[2];
  // Close-on-exec: a program another thread starts meanwhile must not hold these pipes open.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  std::string program = path.string();
  pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    close(out[1]);
    close(err[1]);
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    // Nothing else of the test goes along: a file another thread was writing when this one forked
    // would stay open for writing, and a program started from it could not run (ETXTBSY).
    close_range(3, ~0U, 0);
    // A test process may itself be attached to an in-process session; the run makes its own.
    unsetenv(hostdos::kSessionVariable);
    // No window or message box of a test's run on the developer's own display (windows are tested
    // under an X server of their own); a test that wants a display names it.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    for (const std::string& entry : environment) {
      size_t equals = entry.find('=');
      if (equals == std::string::npos) unsetenv(entry.c_str());
      else setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  RunResult result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    if (left <= 0) {
      kill(child, SIGTERM);
      result.err += "\n[test: hostdos timed out]\n";
      break;
    }
    if (poll(fds, 2, left) <= 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[k].fd);
        fds[k].fd = -1;
        --open;
      } else {
        (k == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

fs::path ZDriveDir() { return BinDir() / "zdrive"; }
fs::path StandInGame() { return BuildDir() / "programs" / "H&H.EXE"; }
fs::path DemoDir() { return BuildDir() / "demo-pristine"; }

bool AssembleDosProgram(const std::string& source, const fs::path& program) {
  std::string command = "nasm -f bin -o '" + program.string() + "' '" + (SourceDir() / "tests" / source).string() + "'";
  return std::system(command.c_str()) == 0;
}

}  // namespace test_support
