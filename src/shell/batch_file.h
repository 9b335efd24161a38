// The batch engine's file side: a batch file is read one line at a time. For every line the reader
// opens the file, goes to the offset where the line starts, reads up to the line feed and closes the
// file again, and the offset of the next line is all that is kept in between. A program that rewrites
// the batch file while it runs therefore takes effect at that offset, as on DOS.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Longest batch line kept; the rest of a longer line is skipped.
constexpr size_t kMaxBatchLine = 4096;

class LineReader {
 public:
  virtual ~LineReader() = default;

  enum class Result { Line, End, Missing };
  // Reads the line that starts at `offset`: its text without CR and LF, and in `next` the offset of
  // the line after it. End of file or a Ctrl-Z (1Ah) ends the batch; Missing when the file cannot be
  // opened.
  Result ReadLineAt(uint64_t offset, std::string& line, uint64_t& next);

 protected:
  // Opens the file at `offset`; false when it cannot be opened.
  virtual bool Open(uint64_t offset) = 0;
  // Reads up to `size` bytes from the current position; 0 at the end.
  virtual size_t Read(char* buffer, size_t size) = 0;
  virtual void Close() = 0;
};

// Reads a batch file through the DOS file services (the file is named by its full DOS path).
class DosFileLineReader : public LineReader {
 public:
  explicit DosFileLineReader(std::string dosPath) : path_(std::move(dosPath)) {}
  const std::string& path() const { return path_; }

 protected:
  bool Open(uint64_t offset) override;
  size_t Read(char* buffer, size_t size) override;
  void Close() override;

 private:
  std::string path_;
  int handle_ = -1;
};

// One running batch file: its reader, its parameters (%0 is the name as it was typed), the offset
// of its next line and the echo state to give back when it ends.
class BatchFile {
 public:
  BatchFile(std::unique_ptr<LineReader> reader, std::vector<std::string> parameters, bool echoBefore);

  // The next line, not yet expanded; false at the end (`missing` tells whether the file was gone).
  bool NextLine(std::string& line, bool& missing);
  // Moves to the line after the label: labels compare without regard to case on their first eight
  // characters, the search runs from the top and the first match wins. False when there is none.
  bool Goto(std::string_view label);
  // SHIFT: %1 becomes %0, and so on.
  void Shift();

  const std::vector<std::string>& parameters() const { return parameters_; }
  uint64_t offset() const { return offset_; }
  bool echoBefore() const { return echoBefore_; }

 private:
  std::unique_ptr<LineReader> reader_;
  std::vector<std::string> parameters_;
  uint64_t offset_ = 0;
  bool echoBefore_;
};

// The name of the label on a line (":end  comment" gives "end"), or "" when the line is no label.
std::string LabelOf(std::string_view line);

}  // namespace shell
