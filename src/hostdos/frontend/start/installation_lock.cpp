/*
 * Keeps two sessions from using the same host folders at once. Take opens the folder behind each
 * mounted drive other than Z: and CD-ROM drives, sorts the folders by device and inode, then locks
 * them one by one, polling while another session holds one. The descriptors collect in folders_,
 * and the destructor closes them, so the object must outlive the session's programs.
 */
#include "frontend/start/installation_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <tuple>

namespace hostdos::frontend {

namespace {

struct Folder {
  dev_t device;
  ino_t inode;
  char letter;
  int fd;
};

// Text that is not wholly a number, or is negative, counts as unset: "5s" gives 60, while "0"
// allows one more try without sleeping.
long WaitSeconds() {
  const char* text = std::getenv("HOSTDOS_LOCK_WAIT");
  if (!text || !*text) return 60;
  char* end = nullptr;
  long seconds = std::strtol(text, &end, 10);
  return end && *end == '\0' && seconds >= 0 ? seconds : 60;
}

std::string DriveText(const Folder& folder, const SessionState& session) {
  return std::string("drive ") + folder.letter + ": (" + session.drives[folder.letter - 'A'].hostRoot + ")";
}

}  // namespace

InstallationLock::~InstallationLock() {
  for (int fd : folders_) ::close(fd);
}

bool InstallationLock::Take(const SessionState& session, std::string& problem) {
  std::vector<Folder> folders;
  for (int i = 0; i < kDriveCount; ++i) {
    const Drive& drive = session.drives[i];
    if (!drive.mounted || drive.cdrom || i == 'Z' - 'A') continue;
    // Close-on-exec keeps executed programs from inheriting the descriptor and holding the lock
    // on.
    int fd = ::open(drive.hostRoot, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info;
    if (fd < 0) continue;  // a folder this process cannot read is no drive its session can use
    if (::fstat(fd, &info) != 0) {
      ::close(fd);
      continue;
    }
    folders.push_back({info.st_dev, info.st_ino, static_cast<char>('A' + i), fd});
  }
  // One folder mounted twice is locked once; every session locks in one order, so two sessions that
  // share some folders never wait for each other both.
  std::sort(folders.begin(), folders.end(), [](const Folder& a, const Folder& b) {
    // With the letter last, a folder mounted as C: and D: is reported as C:.
    return std::tie(a.device, a.inode, a.letter) < std::tie(b.device, b.inode, b.letter);
  });
  for (size_t i = 0; i < folders.size(); ++i) {
    // A second open of the same folder would conflict with this process's own flock.
    if (i > 0 && folders[i].device == folders[i - 1].device && folders[i].inode == folders[i - 1].inode) {
      ::close(folders[i].fd);
      continue;
    }
    const Folder& folder = folders[i];
    // Stored before locking, so the destructor closes it even on failure; the cleanup below
    // therefore starts at i + 1.
    folders_.push_back(folder.fd);
    if (::flock(folder.fd, LOCK_EX | LOCK_NB) == 0) continue;
    if (errno != EWOULDBLOCK) continue;  // a file system without locks: nothing to wait for
    std::fprintf(stderr, "hostdos: %s is in use by another session; waiting for it to end\n",
                 DriveText(folder, session).c_str());
    // Each busy folder gets its own full wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(WaitSeconds());
    bool taken = false;
    while (!(taken = ::flock(folder.fd, LOCK_EX | LOCK_NB) == 0) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!taken) {
      for (size_t k = i + 1; k < folders.size(); ++k) ::close(folders[k].fd);
      problem = DriveText(folder, session) + " is still in use by another session; end that session first";
      return false;
    }
  }
  return true;
}

}  // namespace hostdos::frontend
