#include "session/session.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "video/window_clock.h"

namespace hostdos {

namespace {

SessionState* attached = nullptr;
int memoryFd = -1;     // the memory file, inherited by the programs
int lifeWriteFd = -1;  // front end only: closed by the kernel when the front end ends

SessionState* MapFile(int fd) {
  void* memory = mmap(nullptr, sizeof(SessionState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return memory == MAP_FAILED ? nullptr : static_cast<SessionState*>(memory);
}

}  // namespace

void SetStartUpState(SessionState& state) {
  state.display.mode = 3;
  state.display.pixelMask = 0xFF;
  TextScreen& text = state.display.text;
  text.attribute = 7;
  text.cursorStart = 0x06;
  text.cursorRow = text.cursorColumn = 0;
  for (int cell = 0; cell < kTextRows * kTextColumns; ++cell) {
    text.cells[cell * 2] = ' ';
    text.cells[cell * 2 + 1] = 7;
  }
  // The window's retraces count from the session's start.
  state.retrace.epoch.store(video::MonotonicNow());
  state.retrace.frameNs = kFrameNanoseconds;
  state.retrace.retraceNs = kRetraceNanoseconds;
  rlimit stack{};
  if (getrlimit(RLIMIT_STACK, &stack) == 0) {
    state.programStackSoft = stack.rlim_cur;
    state.programStackHard = stack.rlim_max;
  }
}

void UseSessionStackLimit(const SessionState& state) {
  if (state.programStackSoft == 0) return;
  rlimit stack{static_cast<rlim_t>(state.programStackSoft), static_cast<rlim_t>(state.programStackHard)};
  setrlimit(RLIMIT_STACK, &stack);
}

SessionState* CreateSession(std::string& name) {
  int fd = memfd_create("hostdos-session", 0);
  if (fd < 0) return nullptr;
  int life[2];
  if (ftruncate(fd, sizeof(SessionState)) != 0 || pipe(life) != 0) {
    close(fd);
    return nullptr;
  }
  // The programs inherit the memory file and the read end; only this process holds the write end.
  fcntl(life[1], F_SETFD, FD_CLOEXEC);
  SessionState* state = MapFile(fd);
  if (!state) {
    close(fd);
    close(life[0]);
    close(life[1]);
    return nullptr;
  }
  // The file is zero-filled, which is every member's initial value (the atomics are plain words), so
  // the mapping is used as it is, as every program of the session uses it: writing all of it again
  // would only fault in pages of shared memory that most sessions never touch.
  state->magic = kSessionMagic;
  state->layout = kSessionLayout;
  state->frontEndPid = getpid();
  state->consoleFd = -1;
  state->consoleInFd = -1;
  state->lifeFd = life[0];
  SetStartUpState(*state);
  memoryFd = fd;
  lifeWriteFd = life[1];
  name = std::to_string(fd);
  attached = state;
  setenv(kSessionVariable, name.c_str(), 1);
  return state;
}

void DestroySession(SessionState* state, const std::string&) {
  if (!state) return;
  if (attached == state) attached = nullptr;
  int lifeRead = state->lifeFd;
  munmap(state, sizeof(SessionState));
  for (int* fd : {&memoryFd, &lifeWriteFd}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  if (lifeRead >= 0) close(lifeRead);
}

bool HasSession() {
  if (attached) return true;
  const char* value = std::getenv(kSessionVariable);
  if (!value || !*value) return false;
  std::string_view text = value;
  int fd = -1;
  auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), fd);
  if (problem != std::errc() || end != text.data() + text.size() || fd < 0) return false;
  SessionState* state = MapFile(fd);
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

bool FrontEndAlive(const SessionState& state) {
  if (state.lifeFd < 0) return true;
  pollfd life{state.lifeFd, POLLIN, 0};
  int ready = poll(&life, 1, 0);
  // Nobody writes to the pipe: any event is the hang-up of its closed write end.
  return ready <= 0;
}

void TieToParent(pid_t parent) {
  if (lifeWriteFd >= 0) close(lifeWriteFd);
  lifeWriteFd = -1;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);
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
