#include "dos/kill_point.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace hostdos::dos {

namespace {

struct KillSettings {
  const char* counter = std::getenv("HOSTDOS_KILL_COUNTER");
  long killAt = std::getenv("HOSTDOS_KILL_AT") ? std::strtol(std::getenv("HOSTDOS_KILL_AT"), nullptr, 10) : 0;
  const char* log = std::getenv("HOSTDOS_KILL_LOG");
};

const KillSettings& Settings() {
  static const KillSettings settings;
  return settings;
}

// Adds one to the session's count under a lock (the programs of a session run one at a time, but a
// front end and its program may both count) and returns the new count; 0 when it cannot be kept.
long NextCount(const char* counter) {
  int fd = open(counter, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  flock(fd, LOCK_EX);
  char text[32] = {};
  ssize_t got = pread(fd, text, sizeof text - 1, 0);
  long count = (got > 0 ? std::strtol(text, nullptr, 10) : 0) + 1;
  int length = std::snprintf(text, sizeof text, "%ld\n", count);
  if (ftruncate(fd, 0) != 0 || pwrite(fd, text, static_cast<size_t>(length), 0) != length) count = 0;
  flock(fd, LOCK_UN);
  close(fd);
  return count;
}

}  // namespace

bool FileChangesCounted() { return Settings().counter != nullptr; }

void FileChangePoint(std::string_view what, std::string_view path) {
  const KillSettings& settings = Settings();
  if (!settings.counter) return;
  long count = NextCount(settings.counter);
  if (settings.log) {
    std::string line = std::to_string(count) + " " + std::string(what) + " " + std::string(path) + "\n";
    int fd = open(settings.log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ssize_t ignored = write(fd, line.data(), line.size());
      (void)ignored;
      close(fd);
    }
  }
  if (count != 0 && count == settings.killAt) {
    // The whole program tree of the session, as the power goes: nothing more reaches the disk.
    kill(0, SIGKILL);
    pause();
  }
}

}  // namespace hostdos::dos
