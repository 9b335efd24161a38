// Host file operations confined to a drive's folder: every path is opened by the kernel beneath a
// descriptor of the drive's folder, so no link, ".." or rename can lead outside it.
#pragma once

#include <string>
#include <string_view>

namespace hostdos::dos {

// An owned file descriptor, closed when it goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd();
  int Get() const { return fd_; }
  int Release();
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The folder of a drive, held open.
struct HostRoot {
  Fd fd;
  std::string path;  // the folder as configured, no trailing slash
  std::string real;  // the same without links
};

// Opens the folder of a drive. Returns an errno value.
int OpenHostRoot(const std::string& path, HostRoot& root);

// Opens `relative` ('/'-separated names below the drive's folder; "" is the folder itself) with
// open(2) flags. Links are followed while they stay beneath the folder, an absolute link into the
// folder included; one leading out fails with EXDEV. With O_CREAT a missing name is created there.
// Returns an errno value.
int OpenBeneath(const HostRoot& root, std::string_view relative, int flags, Fd& out, mode_t mode = 0666);

// Makes OpenBeneath walk by hand as it does where the kernel lacks openat2 (for tests of that path).
void UseDescriptorWalk(bool walk);

// Opens the directory that holds the last component of `relative` (O_PATH) and names that component
// in `leaf`, for the *at(2) calls that act on an entry itself (unlink, rename, mkdir). Returns an
// errno value; EINVAL when `relative` has no last component.
int OpenParentBeneath(const HostRoot& root, std::string_view relative, Fd& parent, std::string& leaf);

// Joins two relative host paths.
std::string JoinHost(std::string_view dir, std::string_view name);

}  // namespace hostdos::dos
