// The seccomp filter of a traced session: every file-changing call stops for the tracer
// (SECCOMP_RET_TRACE); opens only when they write, create or truncate; everything else runs untouched.
#pragma once

#include <linux/filter.h>

#include <vector>

namespace syscall_trace {

std::vector<sock_filter> FileCallFilter();

// In a child before it executes the session: no new privileges, then the filter. Only system calls,
// so it is safe between fork and exec. False when the kernel refuses it.
bool InstallFilter(const sock_fprog& program);

}  // namespace syscall_trace
