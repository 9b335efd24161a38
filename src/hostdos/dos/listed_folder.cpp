/*
 * Opens a listed directory once, with descriptors that belong to the returned object alone, so
 * that later opens go by leaf name and depend on neither the drive's own descriptor nor a folder
 * hold.
 */
#include "dos/listed_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dos/dos_paths.h"
#include "dos/host_beneath.h"
#include "dos/location_host.h"

namespace hostdos::dos {

class ListedFolder {
 public:
  HostRoot root;  // the drive's folder
  Fd folder;
};

std::shared_ptr<const ListedFolder> OpenListedFolder(const Location& folder) {
  const HostRoot* root = DriveRoot(folder.drive);
  if (!root) return nullptr;
  auto opened = std::make_shared<ListedFolder>();
  // A duplicate stays valid when the drive's own descriptor is closed; OpenListedFile resolves
  // links from it.
  int copy = fcntl(root->fd.Get(), F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  opened->root.fd = Fd(copy);
  opened->root.path = root->path;
  opened->root.real = root->real;
  if (OpenBeneath(*root, folder.hostFolder, O_RDONLY | O_DIRECTORY, opened->folder) != 0) return nullptr;
  return opened;
}

uint16_t OpenListedFile(const ListedFolder& folder, const FindResult& entry, File& out) {
  // By its name in its folder; a link is followed through the drive's folder, as far as it stays
  // inside.
  std::string leaf(HostLeaf(entry.hostEntry));
  int fd = openat(folder.folder.Get(), leaf.c_str(), O_RDONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    out = File(fd);
    return kOk;
  }
  int failure = errno;
  // O_NOFOLLOW makes a link fail with ELOOP; only then is the whole entry path resolved from the
  // drive's folder, since a link may lead to a sibling folder.
  if (failure == ELOOP) failure = OpenBeneath(folder.root, entry.hostEntry, O_RDONLY | O_NOCTTY, out);
  return failure ? LocationError(failure) : static_cast<uint16_t>(kOk);
}

}  // namespace hostdos::dos
