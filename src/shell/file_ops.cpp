#include "file_ops.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "dos/dos_files.h"
#include "dos/dos_paths.h"
#include "paths.h"

namespace shell {

namespace dos = hostdos::dos;

namespace {

uint16_t WriteAll(int handle, const char* data, uint32_t size) {
  uint32_t done = 0;
  uint16_t error = dos::WriteFile(handle, data, size, done);
  if (error) return error;
  return done == size ? dos::kOk : dos::kDiskFull;
}

// Copies the data of the open file `in` into `out` (ASCII: up to the source's first Ctrl-Z) and
// gives a new copy of a file the source's time; a device (CON, NUL) has none to give or take.
// `outIsFile`: `out` is known to be a regular file.
uint16_t CopyOpenFile(int in, int out, bool append, bool toCtrlZ, bool outIsFile) {
  dos::OpenFileFacts facts;
  bool fromFile = dos::FactsOfOpenFile(in, facts);
  uint16_t error = dos::kOk;
  if (!toCtrlZ) {
    error = dos::CopyFileRange(in, out, fromFile ? facts.size : 0);
  } else {
    std::vector<char> buffer(65536);
    for (;;) {
      uint32_t got = 0;
      error = dos::ReadFile(in, buffer.data(), static_cast<uint32_t>(buffer.size()), got);
      if (error || got == 0) break;
      const char* end = static_cast<const char*>(std::memchr(buffer.data(), '\x1a', got));
      if (end) got = static_cast<uint32_t>(end - buffer.data());
      error = WriteAll(out, buffer.data(), got);
      if (error || end) break;
    }
  }
  dos::OpenFileFacts written;
  if (!error && !append && fromFile && (outIsFile || dos::FactsOfOpenFile(out, written))) dos::SetFileTimes(out, facts);
  return error;
}

// Opens a file to copy from: only its name is looked up in its folder when that is resolved
// already; devices and anything else go through OpenFile.
uint16_t OpenSource(std::string_view from, const dos::Location* folder, int& handle) {
  dos::Location where;
  if (folder && dos::ResolveIn(*folder, NamePart(from), where) == dos::kOk && where.exists && !where.isDevice &&
      !where.isDirectory) {
    dos::File file;
    if (uint16_t error = dos::OpenFile(where, dos::Access::Read, file)) return error;
    handle = file.Release();
    return dos::kOk;
  }
  return dos::OpenFile(from, dos::Access::Read, handle);
}

}  // namespace

uint16_t CopyFileData(std::string_view from, std::string_view to, bool append, bool toCtrlZ) {
  int in = -1;
  uint16_t error = dos::OpenFile(from, dos::Access::Read, in);
  if (error) return error;
  // A copy onto a file is made as a new file that takes the destination's place once whole: a copy
  // cut off on the way never leaves the destination cut short. A device is written as it is.
  dos::NewFile made;
  int out = -1;
  if (append) {
    error = dos::OpenFile(to, dos::Access::ReadWrite, out);
    uint32_t end = 0;
    if (!error) dos::SeekFile(out, 0, 2, end);
  } else if ((error = made.Create(to)) == dos::kOk) {
    out = made.Handle();
  } else if (error == dos::kInvalidFunction) {
    error = dos::CreateFile(to, 0, out);
  }
  if (error) {
    dos::CloseFile(in);
    return error;
  }
  error = CopyOpenFile(in, out, append, toCtrlZ, made.Handle() >= 0);
  dos::CloseFile(in);
  if (made.Handle() < 0) dos::CloseFile(out);
  else if (!error) error = made.Commit();
  return error;
}

namespace {

// One copy as the batch fills it: the source is opened there unless it came open.
class CopyFilling : public dos::NewFileBatch::Filling {
 public:
  CopyFilling(bool toCtrlZ, bool endWithCtrlZ) : toCtrlZ_(toCtrlZ), endWithCtrlZ_(endWithCtrlZ) {}

  dos::File source;
  std::shared_ptr<const dos::ListedFolder> folder;
  dos::FindResult listed;

  uint16_t Open() override {
    return source ? static_cast<uint16_t>(dos::kOk) : dos::OpenListedFile(*folder, listed, source);
  }

  uint16_t Fill(int fd) override {
    uint16_t error = CopyOpenFile(source.Get(), fd, false, toCtrlZ_, true);
    if (!error && endWithCtrlZ_) error = WriteAll(fd, "\x1a", 1);
    source = dos::File();
    return error;
  }

 private:
  bool toCtrlZ_;
  bool endWithCtrlZ_;
};

}  // namespace

uint16_t CopyIntoBatch(dos::NewFileBatch& batch, const CopySource& from, std::string_view to, bool toCtrlZ,
                       bool endWithCtrlZ, bool& ontoItself, const dos::Location* toFolder) {
  ontoItself = false;
  dos::Location target;
  if (uint16_t error = batch.Check(to, toFolder, target)) return error;
  auto filling = std::make_unique<CopyFilling>(toCtrlZ, endWithCtrlZ);
  if (target.exists || !from.opened || !from.listed) {
    // Opened here: a target that exists may be the source itself.
    int in = -1;
    if (uint16_t error = OpenSource(from.path, from.folder, in)) return error;
    filling->source = dos::File(in);
    if (target.exists && dos::NewFileBatch::IsFile(target, in)) {
      ontoItself = true;
      return dos::kOk;
    }
  } else {
    filling->folder = from.opened;
    filling->listed = *from.listed;
  }
  return batch.Add(to, target, std::move(filling));
}

uint16_t CutAtCtrlZ(std::string_view path) {
  int handle = -1;
  uint16_t error = dos::OpenFile(path, dos::Access::ReadWrite, handle);
  if (error) return error;
  char buffer[4096];
  uint32_t offset = 0;
  for (;;) {
    uint32_t got = 0;
    error = dos::ReadFile(handle, buffer, sizeof buffer, got);
    if (error || got == 0) break;
    if (const void* ctrlZ = std::memchr(buffer, '\x1a', got)) {
      offset += static_cast<uint32_t>(static_cast<const char*>(ctrlZ) - buffer);
      error = dos::SetFileSize(handle, offset);
      break;
    }
    offset += got;
  }
  dos::CloseFile(handle);
  return error;
}

uint16_t AppendCtrlZ(std::string_view path) {
  int handle = -1;
  uint16_t error = dos::OpenFile(path, dos::Access::ReadWrite, handle);
  if (error) return error;
  uint32_t end = 0;
  dos::SeekFile(handle, 0, 2, end);
  error = WriteAll(handle, "\x1a", 1);
  dos::CloseFile(handle);
  return error;
}

uint16_t CopyStandardInput(int handle) {
  char buffer[512];
  for (;;) {
    ssize_t got = read(0, buffer, sizeof buffer);
    if (got <= 0) return dos::kOk;
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] == '\x1a') return WriteAll(handle, buffer, static_cast<uint32_t>(i));
    }
    uint16_t error = WriteAll(handle, buffer, static_cast<uint32_t>(got));
    if (error) return error;
  }
}

bool SameFile(std::string_view a, std::string_view b) {
  dos::Location first, second;
  if (dos::Resolve(a, first) != dos::kOk || dos::Resolve(b, second) != dos::kOk) return false;
  if (!first.exists || !second.exists || first.isDevice || second.isDevice) return false;
  dos::EntryFacts one, two;
  return dos::FactsOf(first, one) && dos::FactsOf(second, two) && one.identity == two.identity;
}

}  // namespace shell
