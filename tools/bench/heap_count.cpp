// A preloaded counter of heap allocations for `make bench`: every malloc, calloc and realloc of the
// process adds one to a counter in the file HOSTDOS_BENCH_HEAP_DIR/PID, which the benchmark reads
// while a menu is idle. It allocates nothing itself.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
}

namespace {

std::atomic<uint64_t>* counter = nullptr;
pid_t counterPid = 0;
std::atomic<bool> opening{false};

void Count() {
  pid_t pid = getpid();
  if (counterPid != pid && !opening.exchange(true)) {
    // First allocation of this process (or of a child after fork): a counter file of its own.
    counter = nullptr;
    if (const char* dir = std::getenv("HOSTDOS_BENCH_HEAP_DIR")) {
      char path[4096];
      std::snprintf(path, sizeof path, "%s/%d", dir, static_cast<int>(pid));
      int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      if (fd >= 0 && ftruncate(fd, sizeof(uint64_t)) == 0) {
        void* map = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) counter = static_cast<std::atomic<uint64_t>*>(map);
      }
      if (fd >= 0) close(fd);
    }
    counterPid = pid;
    opening = false;
  }
  if (counter && counterPid == pid) counter->fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" {
void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
  Count();
  return __libc_realloc(pointer, size);
}
}
