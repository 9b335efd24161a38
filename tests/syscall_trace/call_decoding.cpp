#include "call_decoding.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <filesystem>

namespace syscall_trace {

namespace {

constexpr long kAtFdcwd = AT_FDCWD;

bool ReadMemory(pid_t tid, unsigned long address, void* into, size_t size) {
  iovec local{into, size};
  iovec remote{reinterpret_cast<void*>(address), size};
  return process_vm_readv(tid, &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

// A NUL-terminated string of the tracee, read a page at a time so that no read crosses into an
// unmapped page.
bool ReadString(pid_t tid, unsigned long address, std::string& text) {
  text.clear();
  if (address == 0) return false;
  constexpr unsigned long kPage = 4096;
  char buffer[kPage];
  while (text.size() < 8192) {
    size_t size = kPage - address % kPage;
    if (!ReadMemory(tid, address, buffer, size)) return false;
    for (size_t i = 0; i < size; ++i) {
      if (buffer[i] == '\0') return true;
      text += buffer[i];
    }
    address += size;
  }
  return false;
}

std::string ReadLink(const std::string& link) {
  char buffer[4096];
  ssize_t length = readlink(link.c_str(), buffer, sizeof buffer - 1);
  return length < 0 ? "" : std::string(buffer, static_cast<size_t>(length));
}

// The path of `name` (as the tracee gave it) relative to its folder descriptor, normalised.
std::string Resolve(pid_t tid, long dirFd, const std::string& name) {
  if (!name.empty() && name[0] == '/') return std::filesystem::path(name).lexically_normal().string();
  std::string base = dirFd == kAtFdcwd ? ReadLink("/proc/" + std::to_string(tid) + "/cwd")
                                       : DescriptorPath(tid, static_cast<int>(dirFd));
  if (base.empty()) return "";
  std::string joined = (std::filesystem::path(base) / name).lexically_normal().string();
  while (joined.size() > 1 && joined.back() == '/') joined.pop_back();
  return joined;
}

long Argument(const user_regs_struct& regs, int index) {
  const unsigned long long values[6] = {regs.rdi, regs.rsi, regs.rdx, regs.r10, regs.r8, regs.r9};
  return static_cast<long>(values[index]);
}

}  // namespace

std::string DescriptorPath(pid_t tid, int fd) {
  std::string path = ReadLink("/proc/" + std::to_string(tid) + "/fd/" + std::to_string(fd));
  const std::string deleted = " (deleted)";
  if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
    path.resize(path.size() - deleted.size());
  return path;
}

std::string ProgramOf(pid_t tid) {
  return std::filesystem::path(ReadLink("/proc/" + std::to_string(tid) + "/exe")).filename().string();
}

bool Below(const std::string& path, const std::string& root) {
  return path.size() >= root.size() && path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

bool DecodeCall(pid_t tid, const user_regs_struct& regs, const CallShape& shape, FileCall& call) {
  call.shape = &shape;
  call.kind = shape.kind;
  call.tid = tid;
  for (int i = 0; i < 6; ++i) call.args[i] = Argument(regs, i);
  call.flags = shape.flagsArg >= 0 ? call.args[shape.flagsArg] : 0;
  if (shape.number == SYS_creat) call.flags = O_CREAT | O_WRONLY | O_TRUNC;
  if (shape.number == SYS_unlinkat && (call.flags & AT_REMOVEDIR)) call.kind = CallKind::RemoveFolder;
  if (shape.name == std::string_view("openat2")) {
    open_how how{};
    if (!ReadMemory(tid, static_cast<unsigned long>(call.args[2]), &how, sizeof how)) return false;
    call.flags = static_cast<long>(how.flags);
  }
  if (shape.fdArg >= 0) {
    call.fd = static_cast<int>(call.args[shape.fdArg]);
    call.path = DescriptorPath(tid, call.fd);
    return true;
  }
  if (shape.pathArg >= 0) {
    // Descriptors are ints: the upper half of the register is not theirs.
    long dir = shape.dirArg >= 0 ? static_cast<int>(call.args[shape.dirArg]) : kAtFdcwd;
    std::string name;
    bool named = ReadString(tid, static_cast<unsigned long>(call.args[shape.pathArg]), name);
    bool onDescriptor = name.empty() && dir != kAtFdcwd;  // AT_EMPTY_PATH, or utimensat without a path
    if (!named && !onDescriptor) return false;
    if (onDescriptor) {
      call.fd = static_cast<int>(dir);
      call.path = DescriptorPath(tid, call.fd);
    } else {
      call.path = Resolve(tid, dir, name);
    }
  }
  if (shape.oldPathArg >= 0) {
    long dir = shape.oldDirArg >= 0 ? static_cast<int>(call.args[shape.oldDirArg]) : kAtFdcwd;
    std::string name;
    if (!ReadString(tid, static_cast<unsigned long>(call.args[shape.oldPathArg]), name)) return false;
    call.oldPath = Resolve(tid, dir, name);
  }
  return true;
}

}  // namespace syscall_trace
