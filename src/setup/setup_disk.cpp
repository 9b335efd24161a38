#include "setup/setup_disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "dos/dos_names.h"
#include "dos/whole_write.h"

namespace setup {

namespace fs = std::filesystem;
namespace dos = hostdos::dos;

namespace {

void SyncFolder(const fs::path& folder) {
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) fsync(dir), close(dir);
}

// Writes `bytes` to a fresh `temporary` and puts them on the disk.
bool WriteTemporary(const fs::path& temporary, const std::string& bytes, mode_t mode, std::string& error) {
  unlink(temporary.c_str());  // our own leftover of an interrupted run
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return error = "cannot write " + temporary.string() + ": " + std::strerror(errno), false;
  int failure = dos::WriteWhole(fd, bytes.data(), bytes.size());
  if (failure == 0 && fsync(fd) != 0) failure = errno;
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure) {
    error = "cannot write " + temporary.string() + ": " + std::strerror(failure);
    unlink(temporary.c_str());
  }
  return failure == 0;
}

}  // namespace

fs::path DosEntry(const fs::path& folder, const std::string& name) {
  std::error_code code;
  for (auto it = fs::directory_iterator(folder, code); !code && it != fs::directory_iterator(); it.increment(code))
    if (dos::UpperName(it->path().filename().string()) == dos::UpperName(name)) return it->path();
  return fs::path();
}

bool ReadWholeFile(const fs::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The bytes go to a temporary name first and are linked to the final name, which fails if the name
// exists, so nothing is ever replaced and no half-written file ever carries the name.
Outcome WriteNewFile(const fs::path& folder, const std::string& name, const std::string& bytes, mode_t mode,
                     std::string& error) {
  if (!DosEntry(folder, name).empty()) return Outcome::Kept;
  fs::path target = folder / name;
  fs::path temporary = folder / (name + ".setup-partial");
  if (!WriteTemporary(temporary, bytes, mode, error)) return Outcome::Failed;
  int linked = link(temporary.c_str(), target.c_str());
  int linkError = errno;
  unlink(temporary.c_str());
  if (linked != 0 && linkError == EEXIST) return Outcome::Kept;
  if (linked != 0) return error = "cannot make " + target.string() + ": " + std::strerror(linkError), Outcome::Failed;
  SyncFolder(folder);
  return Outcome::Made;
}

// The old file gets its second name (a hard link) before the new one is renamed over the first, so
// both are on the disk at every moment.
Outcome ReplaceFile(const fs::path& file, const std::string& bytes, mode_t mode, const fs::path& keptAs,
                    std::string& error) {
  std::string old;
  if (ReadWholeFile(file, old) && old == bytes) return Outcome::Kept;
  const fs::path folder = file.parent_path();
  fs::path temporary = file;
  temporary += ".setup-partial";
  if (!WriteTemporary(temporary, bytes, mode, error)) return Outcome::Failed;
  if (!keptAs.empty()) {
    fs::path keptTemporary = keptAs;
    keptTemporary += ".setup-partial";
    unlink(keptTemporary.c_str());
    if (link(file.c_str(), keptTemporary.c_str()) != 0 || rename(keptTemporary.c_str(), keptAs.c_str()) != 0) {
      error = "cannot keep " + file.string() + " as " + keptAs.string() + ": " + std::strerror(errno);
      unlink(keptTemporary.c_str());
      unlink(temporary.c_str());
      return Outcome::Failed;
    }
    SyncFolder(folder);
  }
  if (rename(temporary.c_str(), file.c_str()) != 0) {
    error = "cannot replace " + file.string() + ": " + std::strerror(errno);
    unlink(temporary.c_str());
    return Outcome::Failed;
  }
  SyncFolder(folder);
  return Outcome::Made;
}

}  // namespace setup
