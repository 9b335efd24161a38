#include "dos/run_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/close_range.h>
#include <cerrno>
#include <filesystem>

#include "session/session_environment.h"

namespace hostdos::dos {

namespace {

// The keeper holds nothing of the program's but its end of the pipe and the folder, and ignores the
// signals a terminal sends to its process group, so that only the end of the program ends it.
[[noreturn]] void KeepFolder(const std::string& folder, int pipeFd) {
  setpgid(0, 0);
  for (int signalNumber : {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGPIPE}) signal(signalNumber, SIG_IGN);
  int devnull = open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) dup2(devnull, fd);
  int wait = fcntl(pipeFd, F_DUPFD, 3);
  if (wait > 3) close_range(3, static_cast<unsigned>(wait - 1), 0);
  close_range(static_cast<unsigned>(wait + 1), ~0U, 0);
  struct stat made {};
  if (stat(folder.c_str(), &made) != 0) _exit(0);
  char ignored;
  while (read(wait, &ignored, 1) != 0) {
    // Nobody writes; read returns 0 once the program is gone (or fails on a signal: read again).
  }
  // The emulator dies with the program; what it writes in that moment is taken by a second pass.
  // Only the folder this keeper was started for goes, never a later one of the same name.
  for (int pass = 0; pass < 2; ++pass) {
    struct stat now {};
    if (stat(folder.c_str(), &now) != 0 || now.st_dev != made.st_dev || now.st_ino != made.st_ino) break;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    usleep(100000);
  }
  _exit(0);
}

}  // namespace

RunFolder::RunFolder() {
  std::string base = HostVariable("TMPDIR");
  if (base.empty()) base = "/tmp";
  std::string folder = base + "/hostdos-emu-XXXXXX";
  if (!mkdtemp(folder.data())) return;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    int error = errno;
    rmdir(folder.c_str());
    errno = error;
    return;
  }
  // The keeper is a grandchild, so that it is nobody's child to wait for here.
  pid_t middle = fork();
  if (middle == 0) {
    close(ends[1]);
    if (fork() == 0) KeepFolder(folder, ends[0]);
    _exit(0);
  }
  close(ends[0]);
  if (middle < 0) {
    int error = errno;
    close(ends[1]);
    rmdir(folder.c_str());
    errno = error;
    return;
  }
  while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  path_ = folder;
  keeper_ = ends[1];
}

RunFolder::~RunFolder() {
  if (!path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  if (keeper_ >= 0) close(keeper_);
}

}  // namespace hostdos::dos
