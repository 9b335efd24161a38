#include "zip_sources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>

#include "central_directory.h"
#include "dos/dos_files.h"
#include "dos/new_file.h"
#include "file_io.h"
#include "writeback.h"

namespace archivers {

namespace dos = hostdos::dos;

namespace {

zip_int64_t Fail(zip_error_t& error, int zipCode, int systemCode) {
  zip_error_set(&error, zipCode, systemCode);
  return -1;
}

zip_int64_t ReadAll(int fd, void* data, zip_uint64_t length, zip_error_t& error) {
  for (;;) {
    ssize_t got = ::read(fd, data, length);
    if (got >= 0) return got;
    if (errno != EINTR) return Fail(error, ZIP_ER_READ, errno);
  }
}

zip_int64_t Seek(int fd, void* data, zip_uint64_t length, zip_error_t& error) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return Fail(error, ZIP_ER_SEEK, errno);
  zip_int64_t at = zip_source_seek_compute_offset(static_cast<zip_uint64_t>(lseek(fd, 0, SEEK_CUR)),
                                                  static_cast<zip_uint64_t>(info.st_size), data, length, &error);
  if (at < 0) return -1;
  if (lseek(fd, at, SEEK_SET) < 0) return Fail(error, ZIP_ER_SEEK, errno);
  return 0;
}

void FillStat(int fd, void* data) {
  auto* st = static_cast<zip_stat_t*>(data);
  zip_stat_init(st);
  struct stat info;
  if (::fstat(fd, &info) != 0) return;
  st->size = static_cast<zip_uint64_t>(info.st_size);
  st->mtime = info.st_mtime;
  st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
}

// ---- a member's data

struct MemberFile {
  static constexpr size_t kBuffer = 1 << 18;
  std::string dosPath;
  int fd = -1;
  // libzip asks for a few kilobytes at a time; a file longer than that is read in larger pieces.
  std::unique_ptr<char[]> buffer;
  size_t buffered = 0, taken = 0;
  bool readOnce = false;
  zip_error_t error;
};

zip_int64_t ReadMember(MemberFile& file, char* out, zip_uint64_t length) {
  if (file.taken == file.buffered) {
    if (length >= MemberFile::kBuffer || !file.readOnce) {  // a small file goes in its first read
      file.readOnce = true;
      return ReadAll(file.fd, out, length, file.error);
    }
    if (!file.buffer) file.buffer.reset(new char[MemberFile::kBuffer]);
    zip_int64_t got = ReadAll(file.fd, file.buffer.get(), MemberFile::kBuffer, file.error);
    if (got <= 0) return got;
    file.buffered = static_cast<size_t>(got);
    file.taken = 0;
  }
  size_t count = static_cast<size_t>(std::min<zip_uint64_t>(length, file.buffered - file.taken));
  std::memcpy(out, file.buffer.get() + file.taken, count);
  file.taken += count;
  return static_cast<zip_int64_t>(count);
}

zip_int64_t MemberCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* file = static_cast<MemberFile*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN: {
      uint16_t error = dos::OpenFile(file->dosPath, dos::Access::Read, file->fd);
      file->buffered = file->taken = 0;
      file->readOnce = false;
      return error == dos::kOk ? 0 : Fail(file->error, ZIP_ER_OPEN, error == dos::kFileNotFound ? ENOENT : EACCES);
    }
    case ZIP_SOURCE_READ: return ReadMember(*file, static_cast<char*>(data), length);
    case ZIP_SOURCE_CLOSE:
      if (file->fd >= 0) ::close(file->fd);
      file->fd = -1;
      file->buffer.reset();
      return 0;
    case ZIP_SOURCE_STAT: {
      if (length < sizeof(zip_stat_t)) return Fail(file->error, ZIP_ER_INVAL, 0);
      int fd = file->fd;
      if (fd < 0 && dos::OpenFile(file->dosPath, dos::Access::Read, fd) != dos::kOk) {
        return Fail(file->error, ZIP_ER_OPEN, ENOENT);
      }
      FillStat(fd, data);
      if (fd != file->fd) ::close(fd);
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&file->error, data, length);
    case ZIP_SOURCE_FREE:
      if (file->fd >= 0) ::close(file->fd);
      zip_error_fini(&file->error);
      delete file;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return Fail(file->error, ZIP_ER_OPNOTSUPP, 0);
  }
}

// ---- the archive

struct ArchiveFile {
  dos::Location location;
  dos::NewFilePlace place;           // the folder that holds the archive, and its name there
  dos::File reading;                 // the archive as it is, when it exists
  dos::NewHostFile writing;          // the new archive being written, unnamed until it is whole
  std::set<std::string> levelNames;  // the members to mark with levelBits
  uint16_t levelBits = 0;
  std::optional<EarlyWriteback> writeback;  // the new archive goes to the disk while the rest is compressed
  // libzip writes a few kilobytes at a time; they are gathered and written in larger pieces.
  static constexpr size_t kPending = 1 << 18;
  std::unique_ptr<char[]> pending;
  size_t pendingLength = 0;
  zip_error_t error;
};

zip_int64_t WriteOut(ArchiveFile& file, const char* at, size_t length) {
  if (int failure = WriteWhole(file.writing.Get(), at, length)) return Fail(file.error, ZIP_ER_WRITE, failure);
  file.writeback->Wrote(length);
  return 0;
}

zip_int64_t FlushPending(ArchiveFile& file) {
  size_t length = file.pendingLength;
  file.pendingLength = 0;
  return length == 0 ? 0 : WriteOut(file, file.pending.get(), length);
}

zip_int64_t Write(ArchiveFile& file, const void* data, zip_uint64_t length) {
  if (file.pendingLength + length > ArchiveFile::kPending && FlushPending(file) < 0) return -1;
  if (length >= ArchiveFile::kPending) {
    if (WriteOut(file, static_cast<const char*>(data), static_cast<size_t>(length)) < 0) return -1;
  } else {
    if (!file.pending) file.pending.reset(new char[ArchiveFile::kPending]);
    std::memcpy(file.pending.get() + file.pendingLength, data, static_cast<size_t>(length));
    file.pendingLength += static_cast<size_t>(length);
  }
  return static_cast<zip_int64_t>(length);
}

int OpenExisting(ArchiveFile& file) {
  if (file.reading) return 0;
  uint16_t error = dos::OpenFile(file.location, dos::Access::Read, file.reading);
  return error == dos::kOk ? 0 : error == dos::kFileNotFound ? ENOENT : EACCES;
}

zip_int64_t BeginWrite(ArchiveFile& file) {
  file.place.SweepLeftovers();
  if (int failure = file.place.Make(file.writing)) return Fail(file.error, ZIP_ER_TMPOPEN, failure);
  file.writeback.emplace(file.writing.Get());
  file.pendingLength = 0;
  return 0;
}

zip_int64_t CommitWrite(ArchiveFile& file) {
  struct stat old;
  if (file.reading && ::fstat(file.reading.Get(), &old) == 0) ::fchmod(file.writing.Get(), old.st_mode & 07777);
  struct stat written;
  if (!file.levelNames.empty() && ::fstat(file.writing.Get(), &written) == 0)
    SetDeflateLevelBits(file.writing.Get(), static_cast<uint64_t>(written.st_size), file.levelNames, file.levelBits);
  // The new archive is on the disk before it takes the old one's place, and so are the files it was
  // made of: whoever deletes one of them once the archive holds it (PKZIP -m, the after-game run)
  // never leaves a file that a power cut empties beside the archive. One commit of the file system
  // does both; the archive's own commit stands in where that fails.
  if (::syncfs(file.writing.Get()) != 0 && ::fsync(file.writing.Get()) != 0)
    return Fail(file.error, ZIP_ER_WRITE, errno);
  if (int failure = file.place.Name(file.writing, true)) return Fail(file.error, ZIP_ER_RENAME, failure);
  file.location.exists = true;  // the archive is there now, for a read after the write
  file.writing = dos::NewHostFile();
  file.writeback.reset();
  return 0;
}

void RollbackWrite(ArchiveFile& file) {
  file.writeback.reset();
  file.writing.Drop();
}

zip_int64_t ArchiveCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* file = static_cast<ArchiveFile*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      if (int error = OpenExisting(*file)) return Fail(file->error, ZIP_ER_OPEN, error);
      if (lseek(file->reading.Get(), 0, SEEK_SET) < 0) return Fail(file->error, ZIP_ER_SEEK, errno);
      return 0;
    case ZIP_SOURCE_READ: return ReadAll(file->reading.Get(), data, length, file->error);
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_SEEK: return Seek(file->reading.Get(), data, length, file->error);
    case ZIP_SOURCE_TELL: return lseek(file->reading.Get(), 0, SEEK_CUR);
    case ZIP_SOURCE_STAT: {
      if (length < sizeof(zip_stat_t)) return Fail(file->error, ZIP_ER_INVAL, 0);
      // libzip makes a new archive when the stat fails as a read of a missing file.
      if (int error = OpenExisting(*file)) return Fail(file->error, error == ENOENT ? ZIP_ER_READ : ZIP_ER_OPEN, error);
      FillStat(file->reading.Get(), data);
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_BEGIN_WRITE: return BeginWrite(*file);
    case ZIP_SOURCE_WRITE: return Write(*file, data, length);
    case ZIP_SOURCE_SEEK_WRITE:
      if (FlushPending(*file) < 0) return -1;
      return Seek(file->writing.Get(), data, length, file->error);
    case ZIP_SOURCE_TELL_WRITE: {
      off_t at = lseek(file->writing.Get(), 0, SEEK_CUR);
      if (at < 0) return Fail(file->error, ZIP_ER_SEEK, errno);
      return static_cast<zip_int64_t>(at) + static_cast<zip_int64_t>(file->pendingLength);
    }
    case ZIP_SOURCE_COMMIT_WRITE:
      if (FlushPending(*file) < 0) return -1;
      return CommitWrite(*file);
    case ZIP_SOURCE_ROLLBACK_WRITE:
      file->pendingLength = 0;
      RollbackWrite(*file);
      return 0;
    case ZIP_SOURCE_REMOVE:
      if (int failure = file->place.Remove(); failure != 0 && failure != ENOENT) {
        return Fail(file->error, ZIP_ER_REMOVE, failure);
      }
      file->location.exists = false;
      file->reading = dos::File();
      return 0;
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&file->error, data, length);
    case ZIP_SOURCE_FREE:
      RollbackWrite(*file);
      zip_error_fini(&file->error);
      delete file;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(
          ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_STAT,
          ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
          ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_REMOVE, -1);
    default: return Fail(file->error, ZIP_ER_OPNOTSUPP, 0);
  }
}

}  // namespace

zip_source_t* MemberSource(const std::string& dosPath, zip_error_t* error) {
  auto file = std::make_unique<MemberFile>();
  file->dosPath = dosPath;
  zip_error_init(&file->error);
  zip_source_t* source = zip_source_function_create(MemberCallback, file.get(), error);
  if (source == nullptr) {
    zip_error_fini(&file->error);
    return nullptr;
  }
  file.release();
  return source;
}

zip_source_t* ArchiveSource(const dos::Location& archive, zip_error_t* error, std::set<std::string> levelNames,
                            uint16_t levelBits) {
  auto file = std::make_unique<ArchiveFile>();
  file->location = archive;
  file->levelNames = std::move(levelNames);
  file->levelBits = levelBits;
  int failure = file->place.OpenOwn(archive);
  if (failure) {
    zip_error_set(error, ZIP_ER_OPEN, failure);
    return nullptr;
  }
  zip_error_init(&file->error);
  zip_source_t* source = zip_source_function_create(ArchiveCallback, file.get(), error);
  if (source == nullptr) {
    zip_error_fini(&file->error);
    return nullptr;
  }
  file.release();
  return source;
}

}  // namespace archivers
