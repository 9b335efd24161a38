#include "frontend/scratch_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <linux/close_range.h>

namespace hostdos::frontend {

namespace {

// The keeper: it holds nothing of the front end's but the life pipe's read end, and ignores the
// signals a terminal sends to its process group, so that only the end of the front end ends it.
[[noreturn]] void KeepFolder(const std::string& folder, int lifeFd) {
  setpgid(0, 0);
  for (int signalNumber : {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGPIPE}) signal(signalNumber, SIG_IGN);
  int devnull = open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) dup2(devnull, fd);
  int life = fcntl(lifeFd, F_DUPFD, 3);
  if (life > 3) close_range(3, static_cast<unsigned>(life - 1), 0);
  close_range(static_cast<unsigned>(life + 1), ~0U, 0);
  char ignored;
  while (read(life, &ignored, 1) != 0) {
    // Nobody writes; read returns 0 once the front end is gone (or fails on a signal: read again).
  }
  // The programs die with the front end; a last run folder made in that moment is taken too.
  for (int pass = 0; pass < 3; ++pass) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    usleep(100000);
  }
  _exit(0);
}

}  // namespace

std::string MakeScratchFolder(const SessionState& session) {
  const char* base = std::getenv("TMPDIR");
  std::string folder = std::string(base && *base ? base : "/tmp") + "/hostdos-session-XXXXXX";
  if (!mkdtemp(folder.data())) return std::string();
  pid_t keeper = fork();
  if (keeper < 0) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return std::string();
  }
  if (keeper == 0) KeepFolder(folder, session.lifeFd);
  setenv(kScratchVariable, folder.c_str(), 1);
  return folder;
}

void RemoveScratchFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

}  // namespace hostdos::frontend
