#include "member_inflate.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>

#include "writeback.h"
#include "zipformat/zip_records.h"

namespace archivers {

namespace {

constexpr size_t kPiece = 1 << 18;
constexpr size_t kLocalHeader = zipformat::kLocalHeaderSize;

// The part of the archive that a read buffer holds: [from, to).
struct Held {
  uint64_t from = 0, to = 0;
};

// Reads the local header of `member` into `buffer` (kPiece bytes) and sets `pos` to where its data
// starts and `held` to what the buffer holds. A small member comes in the same read as its header
// (the local extra field is guessed short). A local header that does not fit in the archive is
// damaged, data that runs past its end cut short.
ExtractStatus FindData(int archive, uint64_t archiveSize, const Member& member, char* buffer, uint64_t& pos,
                       Held& held) {
  uint64_t at = member.headerOffset;
  if (at >= archiveSize || archiveSize - at < kLocalHeader) return ExtractStatus::Damaged;
  size_t want = static_cast<size_t>(
      std::min<uint64_t>({kPiece, kLocalHeader + member.name.size() + 64 + member.compressedSize, archiveSize - at}));
  ssize_t got = ReadAt(archive, buffer, want, at);
  if (got < 0) return ExtractStatus::ReadError;
  if (static_cast<size_t>(got) < kLocalHeader) return ExtractStatus::Damaged;
  // As libzip reads it: the lengths of the local header's name and extra field say where the data
  // starts (its signature and sizes are not checked).
  pos = at + zipformat::ReadLocalHeader(reinterpret_cast<const unsigned char*>(buffer)).Length();
  if (pos > archiveSize) return ExtractStatus::Damaged;
  if (archiveSize - pos < member.compressedSize) return ExtractStatus::Truncated;
  held = {at, at + static_cast<uint64_t>(got)};
  return ExtractStatus::Ok;
}

// Makes the inflate state, or resets the one made for an earlier member.
bool ReadyInflate(z_stream& stream, bool& ready) {
  stream.next_in = Z_NULL;
  stream.avail_in = 0;
  if (ready) return inflateReset(&stream) == Z_OK;
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  ready = true;
  return true;
}

}  // namespace

ExtractStatus WriteAll(int fd, const char* data, size_t length, EarlyWriteback& writeback) {
  if (int failure = WriteWhole(fd, data, length))
    return failure == ENOSPC || failure == EDQUOT ? ExtractStatus::DiskFull : ExtractStatus::WriteError;
  writeback.Wrote(length);
  return ExtractStatus::Ok;
}

struct MemberInflater::State {
  z_stream stream{};
  bool ready = false;  // the inflate state is made, to be reset for each member
  std::unique_ptr<char[]> in{new char[kPiece]};
  std::unique_ptr<char[]> out{new char[kPiece]};
};

MemberInflater::MemberInflater() : state_(new State) {}

MemberInflater::~MemberInflater() {
  if (state_->ready) inflateEnd(&state_->stream);
}

ExtractStatus MemberInflater::Fill(int archive, uint64_t archiveSize, const Member& member, int fd) {
  State& s = *state_;
  const bool deflated = member.method == 8;
  uint64_t pos = 0;
  Held held;  // what s.in holds of the archive
  if (ExtractStatus found = FindData(archive, archiveSize, member, s.in.get(), pos, held); found != ExtractStatus::Ok)
    return found;
  const uint64_t end = pos + member.compressedSize;
  if (deflated && !ReadyInflate(s.stream, s.ready)) return ExtractStatus::Damaged;
  EarlyWriteback writeback(fd);  // a big member goes to the disk while the rest is inflated
  uLong crc = crc32(0, Z_NULL, 0);
  size_t pending = 0;  // inflated bytes in s.out not yet written
  auto deliver = [&](const char* data, size_t length) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(length));
    return WriteAll(fd, data, length, writeback);
  };
  ExtractStatus status = ExtractStatus::Ok;
  bool streamEnd = false;
  while (pos < end && status == ExtractStatus::Ok && !streamEnd) {
    if (pos < held.from || pos >= held.to) {
      ssize_t got = ReadAt(archive, s.in.get(), static_cast<size_t>(std::min<uint64_t>(kPiece, end - pos)), pos);
      if (got < 0) return ExtractStatus::ReadError;
      if (got == 0) return ExtractStatus::Truncated;
      held = {pos, pos + static_cast<uint64_t>(got)};
    }
    const char* chunk = s.in.get() + (pos - held.from);
    size_t length = static_cast<size_t>(std::min(held.to, end) - pos);
    pos += length;
    if (!deflated) {
      status = deliver(chunk, length);
      continue;
    }
    s.stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk));
    s.stream.avail_in = static_cast<uInt>(length);
    do {
      s.stream.next_out = reinterpret_cast<Bytef*>(s.out.get() + pending);
      s.stream.avail_out = static_cast<uInt>(kPiece - pending);
      int result = inflate(&s.stream, Z_NO_FLUSH);
      pending = kPiece - s.stream.avail_out;
      if (result == Z_STREAM_END) {
        streamEnd = true;
      } else if (result != Z_OK && result != Z_BUF_ERROR) {
        return ExtractStatus::Damaged;
      }
      if (pending == kPiece || (streamEnd && pending > 0)) {
        status = deliver(s.out.get(), pending);
        pending = 0;
      }
    } while (status == ExtractStatus::Ok && !streamEnd && (s.stream.avail_in > 0 || s.stream.avail_out == 0));
  }
  if (status == ExtractStatus::Ok && pending > 0) {
    status = deliver(s.out.get(), pending);
    pending = 0;
  }
  if (status != ExtractStatus::Ok) return status;
  // Data that stops before its deflate stream ends, or holds more or less than the directory says,
  // is found by its CRC, as libzip finds it.
  return crc == member.crc ? ExtractStatus::Ok : ExtractStatus::CrcError;
}

}  // namespace archivers
