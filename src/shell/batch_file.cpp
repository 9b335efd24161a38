#include "batch_file.h"

#include "command_line.h"
#include "dos/dos_files.h"

namespace shell {

LineReader::Result LineReader::ReadLineAt(uint64_t offset, std::string& line, uint64_t& next) {
  line.clear();
  if (!Open(offset)) return Result::Missing;
  char buffer[256];
  uint64_t position = offset;
  bool any = false;
  bool ended = false;  // Ctrl-Z or end of file reached before a line feed
  for (;;) {
    size_t got = Read(buffer, sizeof buffer);
    if (got == 0) {
      ended = true;
      break;
    }
    size_t i = 0;
    bool done = false;
    for (; i < got; ++i) {
      char c = buffer[i];
      if (c == '\x1a') {
        ended = true;
        done = true;
        break;
      }
      any = true;
      if (c == '\n') {
        ++i;
        done = true;
        break;
      }
      if (c != '\r' && line.size() < kMaxBatchLine) line += c;
    }
    position += i;
    if (done) break;
  }
  Close();
  next = position;
  if (ended && !any) return Result::End;
  return Result::Line;
}

bool DosFileLineReader::Open(uint64_t offset) {
  if (hostdos::dos::OpenFile(path_, hostdos::dos::Access::Read, handle_) != hostdos::dos::kOk) {
    handle_ = -1;
    return false;
  }
  uint32_t position = 0;
  hostdos::dos::SeekFile(handle_, static_cast<int64_t>(offset), 0, position);
  return true;
}

size_t DosFileLineReader::Read(char* buffer, size_t size) {
  uint32_t done = 0;
  if (hostdos::dos::ReadFile(handle_, buffer, static_cast<uint32_t>(size), done) != hostdos::dos::kOk) return 0;
  return done;
}

void DosFileLineReader::Close() {
  if (handle_ >= 0) hostdos::dos::CloseFile(handle_);
  handle_ = -1;
}

BatchFile::BatchFile(std::unique_ptr<LineReader> reader, std::vector<std::string> parameters, bool echoBefore)
    : reader_(std::move(reader)), parameters_(std::move(parameters)), echoBefore_(echoBefore) {}

bool BatchFile::NextLine(std::string& line, bool& missing) {
  uint64_t next = offset_;
  LineReader::Result result = reader_->ReadLineAt(offset_, line, next);
  missing = result == LineReader::Result::Missing;
  if (result != LineReader::Result::Line) return false;
  offset_ = next;
  return true;
}

std::string LabelOf(std::string_view line) {
  std::string_view text = TrimLeft(line);
  if (text.empty() || text.front() != ':') return "";
  text.remove_prefix(1);
  size_t end = 0;
  while (end < text.size() && !IsDelimiter(text[end]) && text[end] != '+' && text[end] != ':') ++end;
  return std::string(text.substr(0, end));
}

bool BatchFile::Goto(std::string_view label) {
  std::string wanted = Upper(label.substr(0, 8));
  if (wanted.empty()) return false;
  uint64_t offset = 0;
  std::string line;
  for (;;) {
    uint64_t next = offset;
    if (reader_->ReadLineAt(offset, line, next) != LineReader::Result::Line) return false;
    offset = next;
    std::string name = LabelOf(line);
    if (!name.empty() && Upper(std::string_view(name).substr(0, 8)) == wanted) {
      offset_ = offset;
      return true;
    }
  }
}

void BatchFile::Shift() {
  if (!parameters_.empty()) parameters_.erase(parameters_.begin());
}

}  // namespace shell
