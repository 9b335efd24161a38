// What a stopped tracee's trapped call changes: its arguments read from its registers, the strings
// they point at read from its memory, and relative paths and descriptors turned into host paths
// through /proc.
#pragma once

#include <sys/types.h>
#include <sys/user.h>

#include <string>

#include "file_calls.h"

namespace syscall_trace {

// Fills `call` for the call `shape` that thread `tid` is entering. False when its paths cannot be
// read (the thread is gone).
bool DecodeCall(pid_t tid, const user_regs_struct& regs, const CallShape& shape, FileCall& call);

// The host path a descriptor of `tid` is open on, without the " (deleted)" of a file that lost its
// name (or never had one); "" when it is not open.
std::string DescriptorPath(pid_t tid, int fd);

// The file name of the program thread `tid` runs.
std::string ProgramOf(pid_t tid);

// True when `path` is `root` or below it (both normal absolute paths).
bool Below(const std::string& path, const std::string& root);

}  // namespace syscall_trace
