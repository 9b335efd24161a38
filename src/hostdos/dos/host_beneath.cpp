#include "dos/host_beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <unordered_map>
#include <vector>

namespace hostdos::dos {

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) close(fd_);
}

int File::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

namespace {

constexpr int kLinkLimit = 40;

// Kernels before 5.6 (or a seccomp filter) lack openat2; the walk by hand then does its work.
bool& Openat2Missing() {
  static bool missing = false;
  return missing;
}

int KernelOpen(int dirFd, const std::string& path, int flags, mode_t mode, Fd& out) {
  open_how how{};
  how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
  how.mode = (flags & O_CREAT) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  for (;;) {
    long fd = syscall(SYS_openat2, dirFd, path.empty() ? "." : path.c_str(), &how, sizeof how);
    if (fd >= 0) {
      out = Fd(static_cast<int>(fd));
      return 0;
    }
    if (errno == ENOSYS) Openat2Missing() = true;
    if (errno != EINTR && errno != EAGAIN) return errno;
  }
}

std::deque<std::string> Components(std::string_view path) {
  std::deque<std::string> parts;
  size_t from = 0;
  while (from <= path.size()) {
    size_t end = path.find('/', from);
    if (end == std::string_view::npos) end = path.size();
    if (end > from) parts.emplace_back(path.substr(from, end - from));
    from = end + 1;
  }
  return parts;
}

// The part of an absolute path below `root`, or false when it lies elsewhere.
bool BelowRoot(const std::string& root, std::string_view target, std::string& below) {
  if (root.empty() || target.compare(0, root.size(), root) != 0) return false;
  if (target.size() == root.size()) {
    below.clear();
    return true;
  }
  if (target[root.size()] != '/') return false;
  below = std::string(target.substr(root.size() + 1));
  return true;
}

// The target of the link `name` in the folder `dirfd` ("" for dirfd itself), in a buffer of the heap
// rather than one of PATH_MAX on the stack. Returns an errno value.
int ReadLink(int dirfd, const char* name, std::string& target) {
  target.resize(PATH_MAX);
  ssize_t length = readlinkat(dirfd, name, target.data(), target.size() - 1);
  if (length < 0) return errno;
  target.resize(static_cast<size_t>(length));
  return 0;
}

// Puts the components of a link's text in front of the walk. An absolute link must lead into the
// drive's folder (by its real or its configured path); `fromRoot` then says the walk starts again at
// the folder. EXDEV for a link that leads elsewhere, ELOOP after too many links.
int ExpandLink(const HostRoot& root, std::string_view text, int& links, std::deque<std::string>& queue,
               bool& fromRoot) {
  if (++links > kLinkLimit) return ELOOP;
  std::deque<std::string> expansion;
  fromRoot = !text.empty() && text.front() == '/';
  if (fromRoot) {
    std::string below;
    if (!BelowRoot(root.real, text, below) && !BelowRoot(root.path, text, below)) return EXDEV;
    expansion = Components(below);
    if (expansion.empty()) expansion.emplace_back(".");
  } else {
    expansion = Components(text);
  }
  queue.insert(queue.begin(), expansion.begin(), expansion.end());
  return 0;
}

// The kernel refuses every absolute link beneath a folder. This spells `relative` again with each
// absolute link that leads into the drive's folder replaced by its place there, so the kernel can
// follow it. Relative links and ".." stay for the kernel to resolve. EXDEV for a link leading out.
int SpellWithoutAbsoluteLinks(const HostRoot& root, std::string_view relative, bool followLast, std::string& spelled) {
  std::deque<std::string> queue = Components(relative);
  std::string prefix;
  int links = 0;
  while (!queue.empty()) {
    std::string part = std::move(queue.front());
    queue.pop_front();
    std::string candidate = JoinHost(prefix, part);
    bool last = queue.empty();
    if (part == "." || part == ".." || (last && !followLast)) {
      prefix = candidate;
      continue;
    }
    Fd entry;
    int error = KernelOpen(root.fd.Get(), candidate, O_PATH | O_NOFOLLOW, 0, entry);
    if (error == ENOENT && last) {
      prefix = candidate;
      break;
    }
    if (error) return error;
    struct stat info;
    if (fstat(entry.Get(), &info) != 0) return errno;
    if (!S_ISLNK(info.st_mode)) {
      prefix = candidate;
      continue;
    }
    std::string target;
    if (int failure = ReadLink(entry.Get(), "", target)) return failure;
    bool fromRoot = false;
    if (int failure = ExpandLink(root, target, links, queue, fromRoot)) return failure;
    if (fromRoot) prefix.clear();
  }
  spelled = prefix;
  return 0;
}

// The same confinement without openat2: each folder on the way is opened with O_NOFOLLOW from the one
// before and held, links are read and followed by hand, ".." steps back along the held folders and
// never above the drive's folder, and the last component is opened with O_NOFOLLOW from its folder.
int WalkOpen(const HostRoot& root, std::string_view relative, int flags, mode_t mode, Fd& out) {
  std::deque<std::string> queue = Components(relative);
  std::vector<Fd> held;  // the folders below the drive's folder, outermost first
  const bool followLast = (flags & O_NOFOLLOW) == 0 && (flags & (O_CREAT | O_EXCL)) != (O_CREAT | O_EXCL);
  int links = 0;
  auto here = [&] { return held.empty() ? root.fd.Get() : held.back().Get(); };
  while (!queue.empty()) {
    std::string part = std::move(queue.front());
    queue.pop_front();
    const bool last = queue.empty();
    if (part == "..") {
      if (held.empty()) return EXDEV;
      held.pop_back();
    }
    if (part == "." || part == "..") {
      if (!last) continue;
      part = ".";
    }
    int fd = last ? openat(here(), part.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode)
                  : openat(here(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat info;
    // A link in the last place fails as ELOOP, or as ENOTDIR with O_DIRECTORY.
    int failure = errno;
    bool isLink = fd < 0 ? fstatat(here(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)
                         : fstat(fd, &info) == 0 && S_ISLNK(info.st_mode);
    if (fd < 0 && !isLink) return failure;
    if (fd >= 0 && !isLink) {
      if (last) {
        out = Fd(fd);
        return 0;
      }
      if (!S_ISDIR(info.st_mode)) {
        close(fd);
        return ENOTDIR;
      }
      held.emplace_back(fd);
      continue;
    }
    if (fd >= 0) close(fd);
    if (last && !followLast) return fd < 0 ? failure : ELOOP;
    std::string target;
    if (int failure = ReadLink(here(), part.c_str(), target)) return failure;
    bool fromRoot = false;
    if (int failure = ExpandLink(root, target, links, queue, fromRoot)) return failure;
    if (fromRoot) held.clear();
  }
  int fd = openat(here(), ".", flags | O_CLOEXEC, mode);
  if (fd < 0) return errno;
  out = Fd(fd);
  return 0;
}

}  // namespace

std::string JoinHost(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (name.empty()) return std::string(dir);
  std::string path(dir);
  path += '/';
  path += name;
  return path;
}

int OpenHostRoot(const std::string& path, HostRoot& root) {
  int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  root.fd = Fd(fd);
  root.path = path;
  while (root.path.size() > 1 && root.path.back() == '/') root.path.pop_back();
  // realpath's own buffer, not one of PATH_MAX on the stack: programs run with small stacks.
  char* real = realpath(path.c_str(), nullptr);
  root.real = real ? std::string(real) : root.path;
  std::free(real);
  return 0;
}

void UseDescriptorWalk(bool walk) { Openat2Missing() = walk; }

int OpenBeneath(const HostRoot& root, std::string_view relative, int flags, Fd& out, mode_t mode) {
  if (Openat2Missing()) return WalkOpen(root, relative, flags, mode, out);
  std::string path(relative);
  int error = KernelOpen(root.fd.Get(), path, flags, mode, out);
  if (error == ENOSYS) return WalkOpen(root, relative, flags, mode, out);
  if (error != EXDEV) return error;
  std::string spelled;
  bool followLast = (flags & O_NOFOLLOW) == 0 && (flags & (O_CREAT | O_EXCL)) != (O_CREAT | O_EXCL);
  error = SpellWithoutAbsoluteLinks(root, path, followLast, spelled);
  if (error) return error;
  if (spelled == path) return EXDEV;
  return KernelOpen(root.fd.Get(), spelled, flags, mode, out);
}

namespace {

struct HeldFolders {
  unsigned depth = 0;
  unsigned number = 0;
  std::unordered_map<std::string, Fd> folders;  // drive folder's descriptor, '\n', folder -> descriptor
  std::vector<Fd> unsynced;                     // folders whose entries are still to be committed
};

// Folders held at most; past that the held ones are closed and held afresh.
constexpr size_t kMaxHeldFolders = 64;

HeldFolders& Held() {
  static auto* held = new HeldFolders;
  return *held;
}

}  // namespace

FolderHold::FolderHold() {
  HeldFolders& held = Held();
  if (held.depth++ == 0) {
    if (++held.number == 0) held.number = 1;
  }
}

FolderHold::~FolderHold() {
  HeldFolders& held = Held();
  if (--held.depth == 0) {
    FlushFolderSyncs();
    held.folders.clear();
  }
}

void SyncFolder(int folderFd) {
  HeldFolders& held = Held();
  if (held.depth == 0) {
    fsync(folderFd);
    return;
  }
  struct stat info;
  if (fstat(folderFd, &info) != 0) return;
  for (const Fd& pending : held.unsynced) {
    struct stat known;
    if (fstat(pending.Get(), &known) == 0 && known.st_dev == info.st_dev && known.st_ino == info.st_ino) return;
  }
  int copy = fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) {
    fsync(folderFd);
    return;
  }
  held.unsynced.emplace_back(copy);
}

void FlushFolderSyncs() {
  HeldFolders& held = Held();
  for (const Fd& pending : held.unsynced) fsync(pending.Get());
  held.unsynced.clear();
}

unsigned FolderHoldNumber() {
  const HeldFolders& held = Held();
  return held.depth > 0 ? held.number : 0;
}

void ForgetHeldFolders() { Held().folders.clear(); }

int OpenFolderBeneath(const HostRoot& root, std::string_view folder, Fd& owned, int& fd) {
  HeldFolders& held = Held();
  if (held.depth == 0) {
    int error = OpenBeneath(root, folder, O_RDONLY | O_DIRECTORY, owned);
    fd = owned.Get();
    return error;
  }
  std::string key = std::to_string(root.fd.Get());
  key += '\n';
  key += folder;
  auto at = held.folders.find(key);
  if (at == held.folders.end()) {
    Fd opened;
    if (int error = OpenBeneath(root, folder, O_RDONLY | O_DIRECTORY, opened)) return error;
    if (held.folders.size() >= kMaxHeldFolders) held.folders.clear();
    at = held.folders.emplace(std::move(key), std::move(opened)).first;
  }
  fd = at->second.Get();
  return 0;
}

int OpenParentBeneath(const HostRoot& root, std::string_view relative, Fd& owned, int& fd, std::string& leaf) {
  size_t slash = relative.rfind('/');
  std::string_view dir = slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash);
  leaf = std::string(slash == std::string_view::npos ? relative : relative.substr(slash + 1));
  if (leaf.empty() || leaf == "." || leaf == "..") return EINVAL;
  // A folder that may be searched but not read cannot be held; it is opened as a path below.
  if (FolderHoldNumber() != 0 && OpenFolderBeneath(root, dir, owned, fd) == 0) return 0;
  int error = OpenBeneath(root, dir, O_PATH | O_DIRECTORY, owned);
  fd = owned.Get();
  return error;
}

int OpenParentBeneath(const HostRoot& root, std::string_view relative, Fd& parent, std::string& leaf) {
  Fd owned;
  int fd = -1;
  if (int error = OpenParentBeneath(root, relative, owned, fd, leaf)) return error;
  if (!owned) {
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return errno;
    owned = Fd(copy);
  }
  parent = std::move(owned);
  return 0;
}

int MakeUnnamedFile(int folder, Fd& out, mode_t mode) {
  int fd = openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (fd < 0) return errno == EISDIR || errno == EINVAL ? EOPNOTSUPP : errno;
  out = Fd(fd);
  return 0;
}

int NameUnnamedFile(int fd, int folder, const char* leaf) {
  // linkat(AT_EMPTY_PATH) needs a capability most processes lack; the descriptor's link in /proc is
  // the way for them.
  static bool byDescriptor = true;
  if (byDescriptor) {
    if (linkat(fd, "", folder, leaf, AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT && errno != EPERM) return errno;
    byDescriptor = false;
  }
  char path[40];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  return linkat(AT_FDCWD, path, folder, leaf, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

}  // namespace hostdos::dos
