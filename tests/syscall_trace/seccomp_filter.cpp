#include "seccomp_filter.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>

#include "file_calls.h"

namespace syscall_trace {

namespace {

constexpr uint32_t kNumber = offsetof(seccomp_data, nr);
constexpr uint32_t kArch = offsetof(seccomp_data, arch);
constexpr uint32_t ArgLow(int arg) { return static_cast<uint32_t>(offsetof(seccomp_data, args) + 8 * arg); }
// The open flags that make an open a file change (O_TMPFILE holds __O_TMPFILE).
constexpr uint32_t kChangingOpen = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | (O_TMPFILE & ~O_DIRECTORY);

sock_filter Statement(uint16_t code, uint32_t k) { return BPF_STMT(code, k); }
sock_filter Jump(uint16_t code, uint32_t k, uint8_t yes, uint8_t no) { return BPF_JUMP(code, k, yes, no); }

}  // namespace

std::vector<sock_filter> FileCallFilter() {
  // The checks, then "allow" and "trace" at the end; jumps are counted to those two.
  struct Check {
    long number;
    int flagsArg;  // an open: traced only when these flags ask for a change
  };
  std::vector<Check> checks;
  for (const CallShape& shape : FileCalls()) {
    bool filteredOpen = shape.kind == CallKind::OpenForWriting && shape.flagsArg >= 0;
    checks.push_back({shape.number, filteredOpen ? shape.flagsArg : -1});
  }
  std::vector<sock_filter> program;
  size_t length = 4;
  for (const Check& check : checks) length += check.flagsArg >= 0 ? 3 : 1;
  size_t allow = length;
  size_t trace = length + 1;
  auto to = [&](size_t target) { return static_cast<uint8_t>(target - program.size() - 1); };
  program.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, kArch));
  program.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
  program.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  program.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, kNumber));
  for (const Check& check : checks) {
    uint32_t number = static_cast<uint32_t>(check.number);
    if (check.flagsArg < 0) {
      program.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, number, to(trace), 0));
      continue;
    }
    program.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, number, 0, 2));
    program.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, ArgLow(check.flagsArg)));
    program.push_back(Jump(BPF_JMP | BPF_JSET | BPF_K, kChangingOpen, to(trace), to(allow)));
  }
  program.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  program.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
  return program;
}

bool InstallFilter(const sock_fprog& program) {
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

}  // namespace syscall_trace
