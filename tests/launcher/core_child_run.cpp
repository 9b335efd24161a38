#include "core_child_run.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace test_support {

ChildOutcome RunInChild(const std::function<void()>& body) {
  void* shared = mmap(nullptr, sizeof(LaunchSettingsRecord), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ChildOutcome outcome;
  if (shared == MAP_FAILED) return outcome;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    body();
    std::memcpy(shared, &LaunchSettings, sizeof LaunchSettings);
    _exit(kReturnedFromBody);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  std::memcpy(&outcome.settings, shared, sizeof outcome.settings);
  munmap(shared, sizeof(LaunchSettingsRecord));
  return outcome;
}

}  // namespace test_support
