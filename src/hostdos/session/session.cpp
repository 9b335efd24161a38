#include "session/session.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace hostdos {

namespace {

SessionState* attached = nullptr;

SessionState* MapFile(int fd) {
  void* memory = mmap(nullptr, sizeof(SessionState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return memory == MAP_FAILED ? nullptr : static_cast<SessionState*>(memory);
}

}  // namespace

SessionState* CreateSession(std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "/hostdos-%d-%ld-%d", static_cast<int>(getpid()),
                  static_cast<long>(std::time(nullptr)), attempt);
    int fd = shm_open(buffer, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    if (ftruncate(fd, sizeof(SessionState)) != 0) {
      close(fd);
      shm_unlink(buffer);
      return nullptr;
    }
    SessionState* state = MapFile(fd);
    close(fd);
    if (!state) {
      shm_unlink(buffer);
      return nullptr;
    }
    // The file is zero-filled; the atomics are plain words, so zero is their initial value.
    new (state) SessionState{};
    state->magic = kSessionMagic;
    state->layout = kSessionLayout;
    state->frontEndPid = getpid();
    state->consoleFd = -1;
    name = buffer;
    attached = state;
    setenv(kSessionVariable, buffer, 1);
    return state;
  }
  return nullptr;
}

void DestroySession(SessionState* state, const std::string& name) {
  if (!state) return;
  if (attached == state) attached = nullptr;
  munmap(state, sizeof(SessionState));
  shm_unlink(name.c_str());
}

bool HasSession() {
  if (attached) return true;
  const char* name = std::getenv(kSessionVariable);
  if (!name || !*name) return false;
  int fd = shm_open(name, O_RDWR, 0);
  if (fd < 0) return false;
  SessionState* state = MapFile(fd);
  close(fd);
  if (!state) return false;
  if (state->magic != kSessionMagic || state->layout != kSessionLayout) {
    munmap(state, sizeof(SessionState));
    return false;
  }
  attached = state;
  return true;
}

SessionState& Session() {
  if (!HasSession()) {
    std::fprintf(stderr, "This program runs inside a hostdos session (hostdos run -- PROGRAM).\n");
    std::_Exit(1);
  }
  return *attached;
}

void FutexWait(std::atomic<uint32_t>& word, uint32_t expected, int timeoutMs) {
  timespec timeout{};
  timespec* timeoutPointer = nullptr;
  if (timeoutMs >= 0) {
    timeout.tv_sec = timeoutMs / 1000;
    timeout.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1000000L;
    timeoutPointer = &timeout;
  }
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT, expected, timeoutPointer, nullptr, 0);
}

void FutexWake(std::atomic<uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
}

}  // namespace hostdos
