#include "zip_reader.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "central_directory.h"
#include "file_io.h"
#include "member_inflate.h"
#include "writeback.h"
#include "zip_library.h"

namespace archivers {

namespace {

// libzip's functions, once ZipLibrary::Get has loaded them.
const ZipLibrary& Zip() { return *ZipLibrary::Get(); }

// A file that libzip cannot find the end of but that starts like a ZIP file was cut short.
bool StartsWithLocalHeader(int fd) {
  unsigned char head[4] = {};
  return ::pread(fd, head, sizeof head, 0) == 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4;
}

uint8_t AttributesOf(zip* archive, uint64_t index) {
  uint8_t opsys = 0;
  uint32_t attributes = 0;
  if (Zip().zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return 0;
  return DosAttributesOf(opsys, attributes);
}

// The archive as libzip reads it: through a window of the file read with pread, so that going from
// member to member costs neither a seek nor a read while the window holds them.
struct ArchiveInput {
  static constexpr size_t kWindow = 1 << 18;
  int fd = -1;
  uint64_t size = 0;
  time_t mtime = 0;
  uint64_t at = 0;
  std::unique_ptr<char[]> window{new char[kWindow]};
  uint64_t windowStart = 0;
  size_t windowLength = 0;
  zip_error_t error;
};

zip_int64_t InputFailure(ArchiveInput& input, int zipCode, int systemCode) {
  Zip().zip_error_set(&input.error, zipCode, systemCode);
  return -1;
}

zip_int64_t ReadInput(ArchiveInput& input, char* out, zip_uint64_t length) {
  zip_uint64_t done = 0;
  while (done < length && input.at < input.size) {
    if (input.at >= input.windowStart && input.at < input.windowStart + input.windowLength) {
      size_t from = static_cast<size_t>(input.at - input.windowStart);
      size_t count = static_cast<size_t>(std::min<uint64_t>(length - done, input.windowLength - from));
      std::memcpy(out + done, input.window.get() + from, count);
      input.at += count;
      done += count;
      continue;
    }
    bool direct = length - done >= ArchiveInput::kWindow;  // big reads go straight to the caller
    ssize_t got = direct ? ReadAt(input.fd, out + done, static_cast<size_t>(length - done), input.at)
                         : ReadAt(input.fd, input.window.get(), ArchiveInput::kWindow, input.at);
    if (got < 0) return InputFailure(input, ZIP_ER_READ, errno);
    if (got == 0) break;
    if (direct) {
      input.at += static_cast<uint64_t>(got);
      done += static_cast<uint64_t>(got);
    } else {
      input.windowStart = input.at;
      input.windowLength = static_cast<size_t>(got);
    }
  }
  return static_cast<zip_int64_t>(done);
}

zip_int64_t InputCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* input = static_cast<ArchiveInput*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN: input->at = 0; return 0;
    case ZIP_SOURCE_READ: return ReadInput(*input, static_cast<char*>(data), length);
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_SEEK: {
      zip_int64_t at = Zip().zip_source_seek_compute_offset(input->at, input->size, data, length, &input->error);
      if (at < 0) return -1;
      input->at = static_cast<uint64_t>(at);
      return 0;
    }
    case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(input->at);
    case ZIP_SOURCE_STAT: {
      if (length < sizeof(zip_stat_t)) return InputFailure(*input, ZIP_ER_INVAL, 0);
      auto* st = static_cast<zip_stat_t*>(data);
      Zip().zip_stat_init(st);
      st->size = input->size;
      st->mtime = input->mtime;
      st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ACCEPT_EMPTY: return 0;  // an empty file is no archive
    case ZIP_SOURCE_ERROR: return Zip().zip_error_to_data(&input->error, data, length);
    case ZIP_SOURCE_FREE:
      ::close(input->fd);
      Zip().zip_error_fini(&input->error);
      delete input;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return Zip().zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_SEEK,
                                                  ZIP_SOURCE_TELL, ZIP_SOURCE_STAT, ZIP_SOURCE_ACCEPT_EMPTY,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return InputFailure(*input, ZIP_ER_OPNOTSUPP, 0);
  }
}

// libzip reading the archive open on `fd` (a copy of it, which it closes), or nullptr with `error`;
// `info` is what fstat says of it.
zip* OpenArchive(int fd, const struct stat& info, int& error) {
  auto input = std::make_unique<ArchiveInput>();
  input->size = static_cast<uint64_t>(info.st_size);
  input->mtime = info.st_mtime;
  input->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (input->fd < 0) {
    error = ZIP_ER_OPEN;
    return nullptr;
  }
  Zip().zip_error_init(&input->error);
  zip_error_t failure;
  Zip().zip_error_init(&failure);
  ArchiveInput* state = input.get();
  zip_source_t* source = Zip().zip_source_function_create(InputCallback, state, &failure);
  zip* archive = nullptr;
  if (source == nullptr) {
    ::close(state->fd);
    Zip().zip_error_fini(&state->error);
  } else {
    input.release();  // the source owns it now
    archive = Zip().zip_open_from_source(source, ZIP_RDONLY, &failure);
    if (archive == nullptr) Zip().zip_source_free(source);
  }
  error = Zip().zip_error_code_zip(&failure);
  Zip().zip_error_fini(&failure);
  return archive;
}

}  // namespace

ZipReader::ZipReader(zip* archive, int fd, uint64_t size)
    : archive_(archive), fd_(fd), size_(size), inflater_(new MemberInflater) {}

ZipReader::~ZipReader() {
  if (archive_ != nullptr) Zip().zip_discard(archive_);
  if (fd_ >= 0) ::close(fd_);
}

OpenStatus ZipReader::Open(int fd, std::unique_ptr<ZipReader>& reader, ReadWith how) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return OpenStatus::ReadError;
  const off_t fileSize = info.st_size;
  if (how == ReadWith::Best) {
    std::vector<Member> members;
    int own = -1;
    if (ReadPlainDirectory(fd, static_cast<uint64_t>(fileSize), members) &&
        (own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0)) >= 0) {
      reader.reset(new ZipReader(nullptr, own, static_cast<uint64_t>(fileSize)));
      reader->members_ = std::move(members);
      return OpenStatus::Ok;
    }
  }
  if (ZipLibrary::Get() == nullptr) return OpenStatus::NoLibrary;
  int error = 0;
  zip* archive = OpenArchive(fd, info, error);
  if (archive == nullptr) {
    switch (error) {
      case ZIP_ER_NOENT: return OpenStatus::NotFound;
      case ZIP_ER_MEMORY: return OpenStatus::OutOfMemory;
      case ZIP_ER_OPEN:
      case ZIP_ER_READ:
      case ZIP_ER_SEEK: return OpenStatus::ReadError;
      case ZIP_ER_NOZIP: return StartsWithLocalHeader(fd) ? OpenStatus::Truncated : OpenStatus::NotZip;
      case ZIP_ER_EOF: return OpenStatus::Truncated;
      default: return OpenStatus::Damaged;
    }
  }
  reader.reset(new ZipReader(archive, ::fcntl(fd, F_DUPFD_CLOEXEC, 0), static_cast<uint64_t>(fileSize)));
  std::vector<CentralEntry> central =
      reader->fd_ >= 0 ? CentralEntries(fd, static_cast<uint64_t>(fileSize)) : std::vector<CentralEntry>{};
  zip_int64_t count = Zip().zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    Zip().zip_stat_init(&stat);
    if (Zip().zip_stat_index(archive, static_cast<uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0) {
      return OpenStatus::Damaged;
    }
    Member member;
    member.index = static_cast<uint64_t>(i);
    member.name = stat.name != nullptr ? stat.name : "";
    member.size = stat.size;
    member.method = stat.comp_method;
    member.compressedSize = (stat.valid & ZIP_STAT_COMP_SIZE) != 0 ? stat.comp_size : 0;
    member.crc = (stat.valid & ZIP_STAT_CRC) != 0 ? stat.crc : 0;
    member.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE;
    member.supported = !member.encrypted && Zip().zip_compression_method_supported(stat.comp_method, 0) != 0;
    if (static_cast<size_t>(i) < central.size()) {
      const CentralEntry& entry = central[static_cast<size_t>(i)];
      member.flags = entry.flags;
      member.headerOffset = entry.headerOffset;
      if ((entry.flags & 1) != 0) member.encrypted = true;
      member.supported = member.supported && !member.encrypted;
      member.direct = entry.plain && member.supported && (entry.flags & 1) == 0 &&
                      (member.method == 0 || member.method == 8) && (stat.valid & ZIP_STAT_COMP_SIZE) != 0 &&
                      (stat.valid & ZIP_STAT_CRC) != 0 && (stat.valid & ZIP_STAT_SIZE) != 0;
    }
    member.mtime = (stat.valid & ZIP_STAT_MTIME) != 0 ? stat.mtime : 0;
    member.dosAttributes = AttributesOf(archive, member.index);
    reader->members_.push_back(std::move(member));
  }
  return OpenStatus::Ok;
}

ExtractStatus ZipReader::ExtractDirect(const Member& member, int fd, MemberInflater& inflater) const {
  return inflater.Fill(fd_, size_, member, fd);
}

ExtractStatus ZipReader::ExtractTo(const Member& member, int fd) const {
  if (!member.supported) return ExtractStatus::Unsupported;
  if (member.direct) return ExtractDirect(member, fd, *inflater_);
  if (archive_ == nullptr) return ExtractStatus::Damaged;  // members read here are all direct
  zip_file_t* file = Zip().zip_fopen_index(archive_, member.index, 0);
  if (file == nullptr) {
    int code = Zip().zip_error_code_zip(Zip().zip_get_error(archive_));
    return code == ZIP_ER_COMPNOTSUPP || code == ZIP_ER_ENCRNOTSUPP ? ExtractStatus::Unsupported
                                                                    : ExtractStatus::Damaged;
  }
  ExtractStatus status = ExtractStatus::Ok;
  EarlyWriteback writeback(fd);  // a big member goes to the disk while the rest is inflated
  // A small member goes in one read and one write; the buffer is not cleared for nothing.
  size_t size = static_cast<size_t>(std::min<uint64_t>(member.size + 1, 1 << 16));
  std::unique_ptr<char[]> buffer(new char[size]);
  while (status == ExtractStatus::Ok) {
    zip_int64_t got = Zip().zip_fread(file, buffer.get(), size);
    if (got == 0) break;
    if (got < 0) {
      switch (Zip().zip_error_code_zip(Zip().zip_file_get_error(file))) {
        case ZIP_ER_CRC: status = ExtractStatus::CrcError; break;
        case ZIP_ER_EOF: status = ExtractStatus::Truncated; break;
        case ZIP_ER_READ:
        case ZIP_ER_SEEK: status = ExtractStatus::ReadError; break;
        default: status = ExtractStatus::Damaged; break;
      }
      break;
    }
    status = WriteAll(fd, buffer.get(), static_cast<size_t>(got), writeback);
  }
  Zip().zip_fclose(file);
  return status;
}

}  // namespace archivers
